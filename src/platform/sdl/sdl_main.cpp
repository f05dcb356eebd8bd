// The game's entry on Linux.
#include <SDL.h>

#include "app/entry.h"

#ifndef GRAVELORN_VERSION
#define GRAVELORN_VERSION "1.2"
#endif

int main(int argc, char** argv) {
  const int code = GameMain(argc, argv, "Gravelorn " GRAVELORN_VERSION);
  SDL_Quit();
  return code;
}
