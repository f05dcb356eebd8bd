// A level source's bytes named by their SHA-256: a recording says which
// exact bytes it was played on, so a win proves that level and no other.
#pragma once

#include <cstddef>
#include <cstdint>

// 64 lower-case hex digits and a terminating zero.
inline constexpr size_t kLevelDigestSize = 65;

void LevelDigest(const void* bytes, size_t size, char out[kLevelDigestSize]);

// 64 hex digits, nothing else.
bool IsLevelDigest(const char* text);
