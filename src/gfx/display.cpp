#include "gfx/display.h"

#include "game/world.h"
#include "gfx/screen_note.h"
#include "gfx/sheets.h"
#include "gfx/skin.h"

namespace {

void (*gSurfacesRestored)() = nullptr;

void ReleaseSheets() {
  Display& d = gDisplay;
  for (platform::Surface*& s : d.sheets) {
    if (s) platform::ReleaseSurface(s);
    s = nullptr;
  }
  if (d.menuPanel) platform::ReleaseSurface(d.menuPanel);
  d.menuPanel = nullptr;
  ReleaseNoteGlyphs();
}

void ReleasePages() {
  Display& d = gDisplay;
  if (d.backPage && !d.flipChain) platform::ReleaseSurface(d.backPage);  // a chain's back page goes with its front
  if (d.frontPage) platform::ReleaseSurface(d.frontPage);
  d.frontPage = d.backPage = nullptr;
}

// A surface that was never made has nothing to lose.
int32_t Restore(platform::Surface* s) { return s ? platform::RestoreSurface(s) : 0; }

}  // namespace

void OnSurfacesRestored(void (*callback)()) { gSurfacesRestored = callback; }

bool InitDisplay() {
  if (!platform::OpenDisplay(gWindowed, gColourDepth)) {
    platform::ShowMessageBox("Can't init DirectDraw!", "message");
    return false;
  }
  gDisplay.open = true;
  gTileSource = TileSourceTable{};
  return true;
}

bool SetResolution(int32_t i) {
  if (i < 0 || i > 2) i = 1;
  const int32_t w = kResolutionWidth[i], h = kResolutionHeight[i];
  gApp.screenWidth = w;
  gApp.screenHeight = h;
  Display& d = gDisplay;
  // A mode that cannot be set keeps the pages of the previous one.
  if (gWindowed || platform::SetDisplayMode(w, h, gColourDepth)) {
    ReleasePages();
    ReleaseSheets();
    if (gWindowed) {
      d.frontPage = platform::CreatePrimarySurface(w, h, gColourDepth);
      d.backPage = platform::CreateSurface(w, h, gColourDepth);
    } else {
      d.frontPage = platform::CreateFlipChain(w, h, gColourDepth, &d.backPage);
    }
    d.flipChain = !gWindowed;
  }
  ReleaseSheets();
  const bool loaded = LoadSheets();
  PrepareNoteGlyphs();  // without it there is only no note
  return loaded;
}

bool LoadSheets() {
  Display& d = gDisplay;
  d.sourcesChanged += 1;
  for (int32_t i = 0; i < kSheetCount; ++i) {
    SheetPicture picture;
    if (!ReadSheetPicture(i, &picture)) {
      platform::DebugLine("handle is null\n");
      return false;
    }
    d.sheets[i] = platform::CreateSurface(picture.view.width, picture.view.height, gColourDepth);
    if (!d.sheets[i]) return false;
    if (!platform::CopyBitmapToSurface(d.sheets[i], picture.view)) platform::DebugLine("ddcopybitmap failed\n");
    if (kSheets[i].keyed) platform::SetBlackColourKey(d.sheets[i]);
  }
  d.menuPanel = platform::CreateSurface(kMenuPanelWidth, kMenuPanelHeight, gColourDepth);
  if (!d.menuPanel) return false;
  platform::SetBlackColourKey(d.menuPanel);
  return true;
}

void PresentFrame() {
  Display& d = gDisplay;
  if (!d.composing) return;
  d.presents += 1;
  if (gWindowed) {
    RecoveringBlit(d.frontPage, 0, 0, d.backPage, platform::Rect{0, 0, gApp.screenWidth, gApp.screenHeight}, false);
    platform::ShowPrimary(d.frontPage);
  } else {
    platform::FlipPages(d.frontPage);  // its result does not matter: the next frame flips again
  }
}

void RecoveringBlit(platform::Surface* dst, int32_t x, int32_t y, platform::Surface* src, const platform::Rect& source,
                    bool keyed) {
  if (!gDisplay.composing) return;
  if (dst != gDisplay.backPage && dst != gDisplay.frontPage) gDisplay.sourcesChanged += 1;
  for (;;) {
    switch (platform::Blit(dst, x, y, src, source, keyed)) {
      case platform::BlitResult::Ok: return;
      case platform::BlitResult::Lost:
        // The copy is not made again: the next frame has the picture back.
        RestoreSurfaces();
        return;
      case platform::BlitResult::Busy: continue;
      case platform::BlitResult::Refused: return;
    }
  }
}

int32_t RestoreSurfaces() {
  Display& d = gDisplay;
  d.sourcesChanged += 1;
  if (int32_t r = Restore(d.frontPage)) return r;
  if (int32_t r = Restore(d.backPage)) return r;
  for (int32_t i = 0; i < kSheetCount; ++i) {
    if (!d.sheets[i]) continue;  // never loaded: nothing to get back
    if (int32_t r = Restore(d.sheets[i])) return r;
    ReloadSheetPicture(i, d.sheets[i]);  // a failed reload is only reported
  }
  if (int32_t r = Restore(d.menuPanel)) return r;
  if (d.noteGlyphs) {
    if (int32_t r = Restore(d.noteGlyphs)) return r;
    PrepareNoteGlyphs();  // drawn again from the letters
  }
  ApplySkin(gCurrentSkin);  // the skin's tiles live inside the sprites sheet
  if (gSurfacesRestored) gSurfacesRestored();
  return 0;
}

void ShowDesktopSurface() { platform::ShowDesktop(); }

void ReleaseDisplaySurfaces() {
  ReleasePages();
  ReleaseSheets();
}

void ShutdownDisplay() {
  Display& d = gDisplay;
  if (!d.open) return;
  ReleasePages();
  ReleaseSheets();
  platform::CloseDisplay();
  d.open = false;
}
