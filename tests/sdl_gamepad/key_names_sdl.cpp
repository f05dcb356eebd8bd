// The key names of the settings file are SDL's: each one SDL knows, and a key
// found by its name arrives with the code the name stands for.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/key_names.h"
#include "platform/key_map.h"

namespace {

TEST(KeyNames, EveryNameIsSdlsAndItsKeyArrivesWithItsCode) {
  int32_t code = 0;
  int count = 0;
  for (int i = 0; const char* name = KnownKeyName(i, &code); ++i, ++count) {
    const SDL_Scancode sc = SDL_GetScancodeFromName(name);
    ASSERT_NE(sc, SDL_SCANCODE_UNKNOWN) << name;
    // Letters by the US layout's characters; the pad's keys with Num Lock on.
    const SDL_Keycode sym =
        sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z ? 'a' + (sc - SDL_SCANCODE_A) : SDL_SCANCODE_TO_KEYCODE(sc);
    EXPECT_EQ(VirtualKeyFor(sc, sym, true), code) << name;
    EXPECT_EQ(VirtualKeyNamed(name), code) << name;
  }
  EXPECT_GT(count, 90);
}

}  // namespace
