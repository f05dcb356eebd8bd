// Memory surfaces. Nothing is ever shown; FlipPages swaps the two pages of a
// chain as a real flip does, and a test can make every surface lose its
// contents to drive the recovery path.
#include <cstdio>
#include <cstring>

#include "platform/headless/headless.h"
#include "platform/headless/headless_internal.h"
#include "platform/platform.h"
#include "platform/soft_pixels.h"

// While `lost` is set, CopyBitmapToSurface and Blit refuse the surface; only RestoreSurface or
// ResetDisplay clears it. `keyed` is just a permission: Blit must also be asked for keying.
struct platform::Surface {
  soft::Buffer buffer;
  bool keyed = false;
  bool lost = false;
  bool primary = false;
  Surface* back = nullptr;  // the other page of a flip chain, on its front page
};

namespace {
using platform::BlitResult;
using platform::Surface;

constexpr int kMaxSurfaces = 64;
// Packed: the first gLiveCount entries are the live surfaces, in no lasting order. Both pages of a
// flip chain have an entry of their own.
Surface* gLive[kMaxSurfaces];
int gLiveCount = 0;
int gCreated = 0;

BlitResult gFailResult = BlitResult::Ok;
int gFailCount = 0;
int gRestoreFailures = 0;
int gRestoreCount = 0;
int gFlips = 0;
uint32_t gLastHold = 0;
bool gFailDisplay = false;
int32_t gModeW = 0, gModeH = 0, gModeDepth = 0;

// Room for 65536 records. Once the log is full Blit goes on copying but records no more.
constexpr size_t kLogCapacity = 1 << 16;
headless::BlitRecord gLog[kLogCapacity];
size_t gLogSize = 0;
bool gLogging = false;

// Returns null for an empty size or when all 64 slots are taken, so callers must check. A flip
// chain needs two free slots.
Surface* Make(int32_t w, int32_t h, int32_t depth) {
  if (w <= 0 || h <= 0 || gLiveCount == kMaxSurfaces) return nullptr;
  Surface* s = new Surface;
  s->buffer.Allocate(w, h, depth);
  gLive[gLiveCount++] = s;
  gCreated += 1;
  return s;
}

// The last entry fills the gap, so no others need shifting: forgetting entry 0 of three moves
// entry 2 to the front and leaves two. The surface is deleted here, and its pointer is dead
// afterwards.
void Forget(Surface* s) {
  for (int i = 0; i < gLiveCount; ++i) {
    if (gLive[i] == s) {
      gLive[i] = gLive[--gLiveCount];
      break;
    }
  }
  delete s;
}

// Digits of 5 by 7 dots for the frame counter; the headless layer carries
// its own font so that screenshots do not depend on the machine's fonts.
constexpr uint8_t kDigits[10][7] = {
    {14, 17, 19, 21, 25, 17, 14}, {4, 12, 4, 4, 4, 4, 14},    {14, 17, 1, 2, 4, 8, 31},   {31, 2, 4, 2, 1, 17, 14},
    {2, 6, 10, 18, 31, 2, 2},     {31, 16, 30, 1, 1, 17, 14}, {6, 8, 16, 30, 17, 17, 14}, {31, 1, 2, 4, 8, 8, 8},
    {14, 17, 17, 14, 17, 17, 14}, {14, 17, 17, 15, 1, 2, 12},
};
// A digit is 5 dots or 20 pixels wide in a cell of 24, which leaves one dot between neighbours.
// Its 7 rows take 28 pixels from kTextTop, so they end at 38, inside the height of 48.
constexpr int32_t kDot = 4, kCharWidth = 6 * kDot, kTextHeight = 48, kTextTop = 10;
}  // namespace

namespace headless {

namespace internal {
// Surfaces stay alive, since their owners still hold pointers to them; they only stop being lost.
// The count of created surfaces and the last mode also carry over.
void ResetDisplay() {
  for (int i = 0; i < gLiveCount; ++i) gLive[i]->lost = false;
  gFailResult = BlitResult::Ok;
  gFailCount = 0;
  gRestoreFailures = 0;
  gRestoreCount = 0;
  gFlips = 0;
  gLastHold = 0;
  gFailDisplay = false;
  gLogSize = 0;
  gLogging = false;
}
}  // namespace internal

void FailDisplay(bool fail) { gFailDisplay = fail; }

void LoseSurfaces() {
  for (int i = 0; i < gLiveCount; ++i) gLive[i]->lost = true;
}
// The next `count` blits return `result` without touching a pixel, even if `result` is Ok. With
// Lost and 2, two blits report Lost and the third is judged normally.
void FailNextBlits(BlitResult result, int count) {
  gFailResult = result;
  gFailCount = count;
}
void FailRestores(int count) { gRestoreFailures = count; }
int RestoreCount() { return gRestoreCount; }

void StartBlitLog() {
  gLogSize = 0;
  gLogging = true;
}
// Stopping keeps the records, so a test can read them until the next StartBlitLog or reset.
void StopBlitLog() { gLogging = false; }
size_t BlitLogSize() { return gLogSize; }
// Nothing checks the index: it must be below BlitLogSize(). The reference points into the log
// itself, so a later recording can overwrite what it shows.
const BlitRecord& BlitLogEntry(size_t i) { return gLog[i]; }

int FlipCount() { return gFlips; }
// Hashes only the visible bytes of each row, because the padding up to the pitch is not part of
// the picture. Ten pixels of 3 bytes make 30 bytes: three words of 8, then six single bytes. Words
// are read in the machine's byte order, so sums compare only between machines that share it.
uint64_t PixelChecksum(const Surface* s) {
  if (!s || !s->buffer.px.data) return 0;
  const soft::Pixels& p = s->buffer.px;
  const size_t rowBytes = static_cast<size_t>(p.width) * p.bytesPerPixel;
  uint64_t hash = 1469598103934665603ull;
  for (int32_t y = 0; y < p.height; ++y) {
    const uint8_t* row = p.data + static_cast<ptrdiff_t>(y) * p.pitch;
    size_t i = 0;
    for (; i + 8 <= rowBytes; i += 8) {
      uint64_t word;
      // Copied rather than read through a cast pointer, as a row need not start on an 8-byte
      // boundary.
      std::memcpy(&word, row + i, 8);
      hash = (hash ^ word) * 1099511628211ull;
    }
    for (; i < rowBytes; ++i) hash = (hash ^ row[i]) * 1099511628211ull;
  }
  return hash;
}

// Reading clears the value, so each hold is seen at most once. If several come between two calls,
// only the last is reported.
uint32_t TakeHold() {
  const uint32_t ms = gLastHold;
  gLastHold = 0;
  return ms;
}
int32_t ModeWidth() { return gModeW; }
int32_t ModeHeight() { return gModeH; }
int32_t ModeDepth() { return gModeDepth; }
int LiveSurfaceCount() { return gLiveCount; }
int SurfacesCreated() { return gCreated; }

// The result is 0xRRGGBB. A null surface or a point outside gives 0, the same as a black pixel.
uint32_t PixelAt(const platform::Surface* s, int32_t x, int32_t y) {
  if (!s || x < 0 || y < 0 || x >= s->buffer.px.width || y >= s->buffer.px.height) return 0;
  const soft::Pixels& p = s->buffer.px;
  uint8_t rgb[3];
  soft::Unpack(p.bytesPerPixel, p.data + static_cast<ptrdiff_t>(y) * p.pitch + x * p.bytesPerPixel, rgb);
  return (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
}

}  // namespace headless

namespace platform {

bool OpenDisplay(bool, int32_t) {
  if (gFailDisplay) return false;
  headless::internal::AddTrace("display");
  return true;
}

void CloseDisplay() { headless::internal::AddTrace("display-close"); }

bool SetDisplayMode(int32_t width, int32_t height, int32_t depth) {
  gModeW = width;
  gModeH = height;
  gModeDepth = depth;
  // The longest text fits: 5 characters for "mode ", three numbers of up to 11, two separators and
  // the final zero make 41.
  char word[48];
  std::snprintf(word, sizeof word, "mode %dx%dx%d", width, height, depth);
  headless::internal::AddTrace(word);
  return true;
}

// Both pages or neither: if one cannot be made the other is given back, and the caller gets null
// for both. The front page then owns the back one.
Surface* CreateFlipChain(int32_t width, int32_t height, int32_t depth, Surface** back) {
  Surface* front = Make(width, height, depth);
  Surface* b = Make(width, height, depth);
  if (!front || !b) {
    if (front) Forget(front);
    if (b) Forget(b);
    *back = nullptr;
    return nullptr;
  }
  front->primary = true;
  front->back = b;
  *back = b;
  return front;
}

Surface* CreatePrimarySurface(int32_t width, int32_t height, int32_t depth) {
  Surface* s = Make(width, height, depth);
  if (s) s->primary = true;
  return s;
}

Surface* CreateSurface(int32_t width, int32_t height, int32_t depth) { return Make(width, height, depth); }

// Releasing the front page releases its back page too. The back page must not be released by
// itself, or the front would keep a dead pointer.
void ReleaseSurface(Surface* s) {
  if (!s) return;
  if (s->back) Forget(s->back);
  Forget(s);
}

int32_t SurfaceWidth(const Surface* s) { return s ? s->buffer.px.width : 0; }
int32_t SurfaceHeight(const Surface* s) { return s ? s->buffer.px.height : 0; }

void SetBlackColourKey(Surface* s) {
  if (s) s->keyed = true;
}

bool CopyBitmapToSurface(Surface* s, const BitmapView& bitmap) {
  if (!s || s->lost) return false;
  return soft::LoadBgr(s->buffer.px, bitmap);
}

// A scripted failure comes before every other check, so even a blit with a null surface uses one
// up.
BlitResult Blit(Surface* dst, int32_t x, int32_t y, Surface* src, const Rect& source, bool keyed) {
  BlitResult r;
  if (gFailCount > 0) {
    gFailCount -= 1;
    r = gFailResult;
  } else if (!dst || !src) {
    r = BlitResult::Refused;
  } else if (dst->lost || src->lost) {
    r = BlitResult::Lost;
  } else {
    // Keying needs both the caller's request and a source that went through SetBlackColourKey;
    // otherwise black pixels are copied like the rest.
    r = soft::Copy(dst->buffer.px, x, y, src->buffer.px, source, keyed && src->keyed);
  }
  // Failed blits are recorded too, with the result the caller receives.
  if (gLogging && gLogSize < kLogCapacity) gLog[gLogSize++] = headless::BlitRecord{dst, src, x, y, source, keyed, r};
  return r;
}

// Counts attempts, not successes: a scripted failure or a null surface still adds one. Returns 0
// when done and -1 on failure.
int32_t RestoreSurface(Surface* s) {
  gRestoreCount += 1;
  if (gRestoreFailures > 0) {
    gRestoreFailures -= 1;
    return -1;
  }
  if (!s) return -1;
  // A surface that was not lost keeps its picture.
  if (s->lost) {
    // The memory comes back with nothing useful in it.
    std::memset(s->buffer.storage.data(), 0x55, s->buffer.storage.size());
    s->lost = false;
  }
  // The back page carries its own lost mark, so restoring the front has to clear both.
  if (s->back && s->back->lost) {
    std::memset(s->back->buffer.storage.data(), 0x55, s->back->buffer.storage.size());
    s->back->lost = false;
  }
  return 0;
}

// The buffers change places but the Surface objects do not, so the caller's front and back
// pointers keep their roles. The lost and keyed marks stay with the objects. The flip counts even
// without a back page.
void FlipPages(Surface* front) {
  gFlips += 1;
  if (front && front->back) front->buffer.SwapWith(front->back->buffer);
}

void ShowPrimary(Surface*) { gFlips += 1; }

// Nothing waits here: the tests' clock moves only when they move it.
void HoldPicture(uint32_t ms) { gLastHold = ms; }

void ShowDesktop() { headless::internal::AddTrace("desktop"); }

// The headless layer's font is built in: always there.
bool CreateTextFont(int32_t) { return true; }

void DrawText(Surface* s, int32_t x, int32_t y, const char* text) {
  if (!s || !text) return;
  soft::Pixels& p = s->buffer.px;
  const int32_t bpp = p.bytesPerPixel;
  const int32_t n = static_cast<int32_t>(std::strlen(text));
  // The white ground covers every cell, so a character that is not a digit leaves a blank one.
  soft::FillRect(p, x, y, n * kCharWidth, kTextHeight, soft::Pack(bpp, 255, 255, 255));
  const uint32_t blue = soft::Pack(bpp, 0, 0, 255);
  for (int32_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') continue;
    // The highest of a row's five bits, 16, is the leftmost dot. The second character's dots start
    // at x + 24 + 2, half a dot into its cell.
    for (int32_t row = 0; row < 7; ++row)
      for (int32_t col = 0; col < 5; ++col)
        if (kDigits[c - '0'][row] & (16 >> col))
          soft::FillRect(p, x + i * kCharWidth + kDot / 2 + col * kDot, y + kTextTop + row * kDot, kDot, kDot, blue);
  }
}

bool ReadSurfaceRgb(const Surface* s, uint8_t* rgb, size_t size) { return s && soft::ReadRgb(s->buffer.px, rgb, size); }

}  // namespace platform
