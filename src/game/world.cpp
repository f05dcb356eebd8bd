/*
 * Expands the one object table to define, rebuild, save and restore the same globals, so an entry
 * added there is covered by all four.
 */
#include "game/world.h"

#include <new>

#define GRAVELORN_DEFINE_OBJECT(Type, name, init) Type name init;
GRAVELORN_WORLD_OBJECTS(GRAVELORN_DEFINE_OBJECT)
#undef GRAVELORN_DEFINE_OBJECT

// Constant-initialised, so the floors above may register before main runs.
WorldHooks gHooks;

namespace {
template <class T>
void Destroy(T& object) {
  object.~T();
}
}  // namespace

void ResetWorldObjects() {
// Rebuilding in place keeps each object's address. gHooks is not in the table, so registered
// functions survive a reset.
#define GRAVELORN_RESET_OBJECT(Type, name, init) \
  Destroy(name);                                 \
  new (&name) Type init;
  GRAVELORN_WORLD_OBJECTS(GRAVELORN_RESET_OBJECT)
#undef GRAVELORN_RESET_OBJECT
}

void WorldSnapshot::Save() {
#define GRAVELORN_SAVE_OBJECT(Type, name, init) this->name = ::name;
  GRAVELORN_WORLD_OBJECTS(GRAVELORN_SAVE_OBJECT)
#undef GRAVELORN_SAVE_OBJECT
}

void WorldSnapshot::Restore() const {
// The qualified ::name is the global; this->name is the snapshot's field.
#define GRAVELORN_RESTORE_OBJECT(Type, name, init) ::name = this->name;
  GRAVELORN_WORLD_OBJECTS(GRAVELORN_RESTORE_OBJECT)
#undef GRAVELORN_RESTORE_OBJECT
}
