// The app's long-lived objects, beside the world's (game/world.h): the
// display, the menu and its pointer, the status panel, the settings, the sound
// bank, the frame counter, the key bindings and the screen note. Each is listed once, in the table below, which
// declares, defines and resets them; the floors below also declare the ones
// they use beside their types, so that they never include this file.
#pragma once

#include <cstdint>

#include "app/frames.h"
#include "app/key_bindings.h"
#include "game/world.h"
#include "gfx/display.h"
#include "gfx/fps.h"
#include "gfx/screen_note.h"
#include "gfx/skin.h"
#include "settings/settings.h"
#include "sound/sound_bank.h"
#include "ui/main_menu.h"
#include "ui/status_panel.h"

// X(type, name, initial value), in the order of construction.
#define GRAVELORN_APP_OBJECTS(X)                       \
  X(StatusPanel, gStatusPanel, {})                     \
  X(MainMenu, gMenu, {})                               \
  X(PointerTracker, gPointer, {})                      \
  X(Settings, gSettings, {})                           \
  X(SoundBank, gSound, {})                             \
  X(FpsCounter, gFps, {})                              \
  X(Display, gDisplay, {})                             \
  X(int32_t, gColourDepth, {16})                       \
  X(bool, gWindowed, {false})                          \
  X(TileSourceTable, gTileSource, {})                  \
  X(int32_t, gCurrentSkin, {1})                        \
  X(KeyBindings, gKeyBindings, {DefaultKeyBindings()}) \
  X(ScreenNote, gNote, {})

#define GRAVELORN_DECLARE_OBJECT(Type, name, init) extern Type name;
GRAVELORN_APP_OBJECTS(GRAVELORN_DECLARE_OBJECT)
#undef GRAVELORN_DECLARE_OBJECT

// Destroys every object of the world and of the app and builds it again in
// place, as at program start: tests and the harness begin each run from here.
void ResetWorld();
