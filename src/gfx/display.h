// The pages, the five sheets and the menu's panel; the screen modes and the
// DrawArea that drawing offsets into and clips to.
#pragma once

#include <cstdint>

#include "game/draw_area.h"
#include "gfx/sheet_layout.h"
#include "platform/platform.h"

inline constexpr int32_t kResolutionWidth[3] = {640, 800, 1024};
inline constexpr int32_t kResolutionHeight[3] = {480, 600, 768};

struct Display {
  bool open = false;
  platform::Surface* frontPage = nullptr;
  platform::Surface* backPage = nullptr;
  bool flipChain = false;  // the back page belongs to the front page's chain
  platform::Surface* sheets[kSheetCount] = {};
  platform::Surface* menuPanel = nullptr;
  platform::Surface* noteGlyphs = nullptr;  // the screen note's letters (gfx/screen_note.h)
  // Off while the harness runs a script that has asked for no picture yet:
  // frames then draw and present nothing, and change nothing else.
  bool composing = true;
  // Counted so that a frame can tell whether the page before it may be kept:
  // changes to any surface but the pages (sheets, panel, letters), and pictures shown.
  uint32_t sourcesChanged = 0;
  uint32_t presents = 0;
};
extern Display gDisplay;

// Set from the command line before the display starts.
extern int32_t gColourDepth;  // 8, 16, 24 or 32 bits per pixel; 16 by default
extern bool gWindowed;

// TileIndex -> the tile's top-left corner on "SPRITES_BMP": eight to a row.
struct TileSource {
  int32_t x, y;
};
struct TileSourceTable {
  constexpr TileSourceTable() {
    for (int32_t i = 0; i < kTileCount; ++i) tiles[i] = TileSource{i % 8 * kTileSize, i / 8 * kTileSize};
  }
  const TileSource& operator[](int32_t tile) const { return tiles[tile]; }
  TileSource tiles[kTileCount] = {};
};
extern TileSourceTable gTileSource;

// Called once the surfaces are back after a loss, so that whoever composes a
// surface of its own (the menu's panel) can compose it again.
void OnSurfacesRestored(void (*callback)());

bool InitDisplay();
// Switches the screen to ResolutionIndex i (0..2): new pages, sheets and panel.
bool SetResolution(int32_t i);
bool LoadSheets();
void PresentFrame();
// Every copy onto a page or surface goes through here.
void RecoveringBlit(platform::Surface* dst, int32_t x, int32_t y, platform::Surface* src, const platform::Rect& source,
                    bool keyed);
int32_t RestoreSurfaces();
void ShowDesktopSurface();
void ShutdownDisplay();
// Gives every page, sheet and the panel back to the platform (a fresh world starts without them).
void ReleaseDisplaySurfaces();
