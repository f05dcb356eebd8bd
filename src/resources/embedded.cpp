/*
 * Finds a compiled-in resource by linear search, comparing type and name exactly, case included;
 * the first match wins.
 */
#include "resources/embedded.h"

#include <cstring>

const EmbeddedResource* FindEmbeddedResource(const char* type, const char* name) {
  for (size_t i = 0; i < kEmbeddedResourceCount; ++i) {
    const EmbeddedResource& r = kEmbeddedResources[i];
    if (std::strcmp(r.type, type) == 0 && std::strcmp(r.name, name) == 0) return &r;
  }
  return nullptr;
}
