// Files under resources/ compiled into the executable (see tools/embed).
#pragma once

#include <cstddef>
#include <cstdint>

struct EmbeddedResource {
  const char* type;
  const char* name;
  const uint8_t* data;
  size_t size;
};

extern const EmbeddedResource kEmbeddedResources[];
extern const size_t kEmbeddedResourceCount;

// The resource of that type and name, or nullptr.
const EmbeddedResource* FindEmbeddedResource(const char* type, const char* name);
