/*
 * Defines the app's objects from one list and rebuilds them from the same list, so an object added
 * there is also reset. Hooks are installed during static initialization and again after each
 * reset.
 */
#include "app/globals.h"

#include <new>

#include "app/key_bindings.h"
#include "game/random.h"
#include "sound/sound_clip.h"

#define GRAVELORN_DEFINE_OBJECT(Type, name, init) Type name init;
GRAVELORN_APP_OBJECTS(GRAVELORN_DEFINE_OBJECT)
#undef GRAVELORN_DEFINE_OBJECT

namespace {
template <class T>
void Destroy(T& object) {
  object.~T();
}

// The world decides, and tells drawing and the menu through these.
void InstallHooks() {
  gHooks.skinChosen = ApplySkin;
  gHooks.gameStarted = StartPlayScreen;
  gHooks.gameOver = EnterMenu;
  OnSurfacesRestored(RestoreMenuPanel);
}
const bool kHooksInstalled = (InstallHooks(), true);
}  // namespace

void ResetWorld() {
  (void)kHooksInstalled;
  ReleaseDisplaySurfaces();  // before the display forgets them
  ResetWorldObjects();
// Placement new reuses the same storage, so addresses of these objects stay the same.
#define GRAVELORN_RESET_OBJECT(Type, name, init) \
  Destroy(name);                                 \
  new (&name) Type init;
  GRAVELORN_APP_OBJECTS(GRAVELORN_RESET_OBJECT)
#undef GRAVELORN_RESET_OBJECT
  InstallHooks();
  // A fixed seed starts each reset from the same random state.
  SeedRandom(1);
  ResetClipRecords();
}
