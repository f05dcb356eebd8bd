// Modal dialogs drawn by Dear ImGui inside the game's window, over the last
// picture the game showed, in the looks of a classic desktop dialog: a grey
// face, bevelled buttons, a caption bar with its close box. The dialog's
// controls are laid out from its dialog units, scaled with the picture so
// that the dialog keeps its size against the game whatever the window's size.
//
// ImGui draws through the window's SDL renderer when there is one, and
// otherwise through a software renderer of our own on the window's surface.
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_dialog.h"
#include "platform/sdl/imgui_render.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_internal.h"

namespace {

using platform::Dialog;
using platform::DialogControl;
using platform::DialogControlKind;

// The classic desktop palette.
constexpr ImU32 kFace = IM_COL32(212, 208, 200, 255);
constexpr ImU32 kHighlight = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kShadow = IM_COL32(128, 128, 128, 255);
constexpr ImU32 kDarkShadow = IM_COL32(64, 64, 64, 255);
constexpr ImU32 kBlack = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kCaptionLeft = IM_COL32(10, 36, 106, 255);
constexpr ImU32 kCaptionRight = IM_COL32(166, 202, 240, 255);
constexpr ImU32 kInactiveLeft = IM_COL32(128, 128, 128, 255);
constexpr ImU32 kInactiveRight = IM_COL32(192, 192, 192, 255);
constexpr ImU32 kInactiveCaptionText = IM_COL32(212, 208, 200, 255);

// Sizes at 96 dots per inch, before the scaling.
constexpr float kFrame = 3;     // the modal frame around the client area
constexpr float kCaption = 18;  // the caption bar
constexpr float kCloseW = 16, kCloseH = 14;
constexpr float kFontPixels = 13;  // one line of the 8-point dialog font
constexpr float kScrollBar = 16;

struct Session {
  int depth = 0;  // dialogs open
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool ownRenderer = false;       // software, on the window's surface
  SDL_Surface* target = nullptr;  // that surface
  int savedLogicalW = 0, savedLogicalH = 0;
  float savedScaleX = 1, savedScaleY = 1;
  int savedCursor = SDL_DISABLE;
  std::string savedClickThrough;
  bool hadClickThrough = false;
  ImGuiContext* context = nullptr;
  SDL_Texture* fontTexture = nullptr;
  SDL_Texture* screenTexture = nullptr;
  const platform::Surface* screen = nullptr;
  int32_t pageW = 0, pageH = 0;
  float scale = 0;  // dialog pixels per pixel at 96 dots per inch
  ImFont* font = nullptr;
  ImFont* captionFont = nullptr;
  std::vector<Dialog*> stack;
  std::vector<SDL_Event> passOn;  // for the game once the dialogs are closed
  bool quit = false;              // the program is asked to close: every dialog ends
  bool buttonHeldAtOpen = false;  // a press that began before the dialog does not count
  int redraw = 0;                 // pictures still to draw before waiting again
  Uint32 lastDraw = 0;
  float scrollLines = 0;  // keyboard scrolling of the focused text box, for the next picture
  int scrollTo = 0;       // -1 top, +1 bottom
};
Session gS;

// --- fonts -------------------------------------------------------------------

// A face of the system's sans-serif family of about the classic dialog
// font's proportions: its condensed width matches an average letter of
// 6 pixels at 13 pixels a line.
std::string FindFace(const char* pattern) {
  std::string file = sdl::FontFileFor(pattern);
  // ImGui reads TrueType and OpenType outlines only.
  auto endsWith = [&](const char* ext) {
    const size_t n = std::strlen(ext);
    return file.size() > n && strcasecmp(file.c_str() + file.size() - n, ext) == 0;
  };
  if (!endsWith(".ttf") && !endsWith(".otf") && !endsWith(".ttc")) file.clear();
  return file;
}

const std::string& BodyFace() {
  static const std::string face = FindFace("sans-serif:width=75:fontformat=TrueType");
  return face;
}
const std::string& CaptionFace() {
  static const std::string face = FindFace("sans-serif:width=75:weight=bold:fontformat=TrueType");
  return face;
}

ImFont* AddFace(const std::string& file, float pixels) {
  ImGuiIO& io = ImGui::GetIO();
  ImFontConfig config;
  config.OversampleH = 2;
  config.OversampleV = 1;
  config.PixelSnapH = true;
  ImFont* f = nullptr;
  if (!file.empty()) f = io.Fonts->AddFontFromFileTTF(file.c_str(), pixels, &config);
  if (!f) {
    config.SizePixels = pixels;
    f = io.Fonts->AddFontDefault(&config);
  }
  return f;
}

void DropFontTexture() {
  if (gS.fontTexture) SDL_DestroyTexture(gS.fontTexture);
  gS.fontTexture = nullptr;
  if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
}

bool MakeFontTexture() {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  SDL_Texture* t = SDL_CreateTexture(gS.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return false;
  SDL_UpdateTexture(t, nullptr, pixels, w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  gS.fontTexture = t;
  io.Fonts->SetTexID(static_cast<ImTextureID>(t));
  return true;
}

void BuildFonts(float scale) {
  DropFontTexture();
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  gS.font = AddFace(BodyFace(), std::round(kFontPixels * scale));
  gS.captionFont = AddFace(CaptionFace(), std::round(kFontPixels * scale));
  io.Fonts->Build();
  MakeFontTexture();
  ImGui::GetStyle().ScrollbarSize = std::round(kScrollBar * scale);
  gS.scale = scale;
}

// --- where the pictures go -----------------------------------------------------

void OutputSize(int* w, int* h) {
  if (gS.ownRenderer && gS.target) {
    *w = gS.target->w;
    *h = gS.target->h;
  } else {
    SDL_GetWindowSize(gS.window, w, h);
  }
}

// The largest rectangle of the page's shape in the window, centred, as the
// game's own pictures are shown.
SDL_Rect PictureRect(int outW, int outH) {
  SDL_Rect r{0, 0, outW, outH};
  if (gS.pageW <= 0 || gS.pageH <= 0) return r;
  if (static_cast<int64_t>(outW) * gS.pageH > static_cast<int64_t>(outH) * gS.pageW)
    r.w = static_cast<int>(static_cast<int64_t>(outH) * gS.pageW / gS.pageH);
  else
    r.h = static_cast<int>(static_cast<int64_t>(outW) * gS.pageH / gS.pageW);
  r.x = (outW - r.w) / 2;
  r.y = (outH - r.h) / 2;
  return r;
}

// Quarter steps, never below the dialog's own size.
float ScaleFor(int outW, int outH) {
  if (gS.pageH <= 0) return 1;
  const SDL_Rect r = PictureRect(outW, outH);
  const float k = std::floor(static_cast<float>(r.h) / static_cast<float>(gS.pageH) * 4) / 4;
  return k < 1 ? 1 : k;
}

void MakeScreenTexture() {
  if (gS.screenTexture) SDL_DestroyTexture(gS.screenTexture);
  gS.screenTexture = nullptr;
  const platform::Surface* s = gS.screen;
  gS.pageW = s ? platform::SurfaceWidth(s) : 0;
  gS.pageH = s ? platform::SurfaceHeight(s) : 0;
  if (gS.pageW <= 0 || gS.pageH <= 0) return;
  std::vector<uint8_t> rgb(static_cast<size_t>(gS.pageW) * gS.pageH * 3);
  if (!platform::ReadSurfaceRgb(s, rgb.data(), rgb.size())) return;
  SDL_Texture* t = SDL_CreateTexture(gS.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC, gS.pageW, gS.pageH);
  if (!t) return;
  SDL_UpdateTexture(t, nullptr, rgb.data(), gS.pageW * 3);
  gS.screenTexture = t;
}

void DropCanvas() {
  DropFontTexture();
  if (gS.screenTexture) SDL_DestroyTexture(gS.screenTexture);
  gS.screenTexture = nullptr;
  if (gS.ownRenderer && gS.renderer) SDL_DestroyRenderer(gS.renderer);
  if (gS.ownRenderer) gS.renderer = nullptr;
  gS.target = nullptr;
}

// Without a renderer of the game's, the window's surface is drawn on by a
// software renderer; a new surface (after a resize) needs a new one.
bool MakeCanvas() {
  sdl::State& s = sdl::Shared();
  if (s.renderer) {
    gS.renderer = s.renderer;
    gS.ownRenderer = false;
  } else {
    gS.target = SDL_GetWindowSurface(gS.window);
    if (!gS.target) return false;
    gS.renderer = SDL_CreateSoftwareRenderer(gS.target);
    gS.ownRenderer = true;
    if (!gS.renderer) return false;
  }
  MakeScreenTexture();
  return true;
}

bool CanvasStale() {
  if (!gS.ownRenderer) return false;
  return SDL_GetWindowSurface(gS.window) != gS.target;
}

// --- the looks of the controls -----------------------------------------------

struct Box {
  float x, y, w, h;
};

struct Painter {
  ImDrawList* dl;
  float k;  // scale
  float t;  // one line of a bevel

  void Fill(float x, float y, float w, float h, ImU32 col) const {
    dl->AddRectFilled(ImVec2(x, y), ImVec2(x + w, y + h), col);
  }
  // A frame of one line: top and left in one colour, bottom and right in another.
  void Edge(const Box& b, ImU32 topLeft, ImU32 bottomRight) const {
    Fill(b.x, b.y, b.w - t, t, topLeft);
    Fill(b.x, b.y, t, b.h - t, topLeft);
    Fill(b.x, b.y + b.h - t, b.w, t, bottomRight);
    Fill(b.x + b.w - t, b.y, t, b.h, bottomRight);
  }
  Box Inset(const Box& b, float n) const { return Box{b.x + n * t, b.y + n * t, b.w - 2 * n * t, b.h - 2 * n * t}; }
  void Raised(const Box& b) const {
    Edge(b, kHighlight, kDarkShadow);
    Edge(Inset(b, 1), kFace, kShadow);
  }
  void Sunken(const Box& b) const {
    Edge(b, kShadow, kHighlight);
    Edge(Inset(b, 1), kDarkShadow, kFace);
  }
  void Dotted(const Box& b) const {
    for (float x = b.x; x < b.x + b.w; x += 2 * t) {
      Fill(x, b.y, t, t, kBlack);
      Fill(x, b.y + b.h - t, t, t, kBlack);
    }
    for (float y = b.y; y < b.y + b.h; y += 2 * t) {
      Fill(b.x, y, t, t, kBlack);
      Fill(b.x + b.w - t, y, t, t, kBlack);
    }
  }
  void Text(ImFont* font, float x, float y, ImU32 col, const char* text) const {
    dl->AddText(font, font->FontSize, ImVec2(std::round(x), std::round(y)), col, text);
  }
  // Grey letters with a white shadow, as disabled controls write them.
  void Etched(ImFont* font, float x, float y, const char* text) const {
    Text(font, x + t, y + t, kHighlight, text);
    Text(font, x, y, kShadow, text);
  }
};

float TextWidth(ImFont* font, const char* begin, const char* end = nullptr) {
  return font->CalcTextSizeA(font->FontSize, 1e9f, 0, begin, end).x;
}

// The control's rectangle on the screen: position and size converted from
// dialog units separately, as the units are rounded, then scaled.
Box ControlBox(const DialogControl& c, float clientX, float clientY, float k) {
  auto sx = [&](int32_t u) { return std::round(static_cast<float>(platform::DialogUnitsToPixelsX(u)) * k); };
  auto sy = [&](int32_t u) { return std::round(static_cast<float>(platform::DialogUnitsToPixelsY(u)) * k); };
  return Box{clientX + sx(c.x), clientY + sy(c.y), sx(c.width), sy(c.height)};
}

struct Frame {
  int32_t clicked = 0;  // a push button let go over itself
  bool hasClick = false;
  bool closeBox = false;
};

void PushButton(const Painter& p, Dialog& d, const DialogControl& c, const Box& b, bool active, Frame* out) {
  bool held = false;
  if (active && c.enabled) {
    ImGui::SetCursorScreenPos(ImVec2(b.x, b.y));
    ImGui::PushID(c.id);
    if (ImGui::InvisibleButton("button", ImVec2(b.w, b.h))) {
      out->clicked = c.id;
      out->hasClick = true;
    }
    if (ImGui::IsItemActivated()) platform::DialogMouseDown(d, c.id);
    held = ImGui::IsItemActive() && ImGui::IsItemHovered();
    ImGui::PopID();
  }
  // The default look goes with the focused push button, or with the default
  // one while no push button has the focus; the dotted focus mark only shows
  // in the dialog that takes the input.
  const DialogControl* f = platform::FindDialogControl(d, d.focusId);
  const bool focusOnButton = f && platform::IsPushButton(*f);
  const bool isDefault = d.focusId == c.id || (!focusOnButton && c.kind == DialogControlKind::DefaultPushButton);
  const bool focused = active && d.focusId == c.id;
  p.Fill(b.x, b.y, b.w, b.h, kFace);
  Box inner = b;
  if (isDefault || held) {
    p.Edge(b, kBlack, kBlack);
    inner = p.Inset(b, 1);
  }
  if (held) {
    p.Edge(inner, kShadow, kShadow);
  } else {
    p.Raised(inner);
  }
  const float shift = held ? p.t : 0;
  const float tw = TextWidth(gS.font, c.text);
  const float tx = b.x + (b.w - tw) / 2 + shift;
  const float ty = b.y + (b.h - gS.font->FontSize) / 2 + shift;
  if (c.enabled)
    p.Text(gS.font, tx, ty, kBlack, c.text);
  else
    p.Etched(gS.font, tx, ty, c.text);
  if (focused) {
    const float in = 4 * p.t;
    p.Dotted(Box{b.x + in, b.y + in, b.w - 2 * in, b.h - 2 * in});
  }
}

uint32_t TextHash(const char* s) {
  uint32_t h = 2166136261u;
  for (; *s; ++s) h = (h ^ static_cast<uint8_t>(*s)) * 16777619u;
  return h;
}

// The lines of a text, each cut at spaces to the width, as an edit box wraps
// them; a word too long for a line is cut where the line ends.
template <typename Emit>
void WrapLines(ImFont* font, const char* text, float width, Emit emit) {
  const char* line = text;
  for (;;) {
    const char* end = line;
    while (*end && *end != '\r' && *end != '\n') ++end;
    const char* start = line;
    if (start == end) emit(start, end);
    while (start < end) {
      const char* fit = start;  // where the line ends: after the last word that fits, and its spaces
      while (fit < end) {
        const char* word = fit;
        while (word < end && *word != ' ') ++word;
        if (TextWidth(font, start, word) > width) break;
        fit = word;
        while (fit < end && *fit == ' ') ++fit;
      }
      if (fit == start) {  // not even one word fits: cut it, between whole characters
        auto next = [end](const char* at) {
          ++at;
          while (at < end && (static_cast<uint8_t>(*at) & 0xC0) == 0x80) ++at;
          return at;
        };
        fit = next(start);
        while (fit < end && TextWidth(font, start, next(fit)) <= width) fit = next(fit);
      }
      const char* shown = fit;
      while (shown > start && shown[-1] == ' ') --shown;
      emit(start, shown);
      start = fit;
    }
    if (!*end) break;
    line = end + (end[0] == '\r' && end[1] == '\n' ? 2 : 1);
  }
}

void TextBox(const Painter& p, Dialog& d, const DialogControl& c, const Box& b, bool active, int index) {
  p.Fill(b.x, b.y, b.w, b.h, kFace);  // a read-only box keeps the dialog's face
  p.Sunken(b);
  const Box inner = p.Inset(b, 2);
  ImGui::SetCursorScreenPos(ImVec2(inner.x, inner.y));
  ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysVerticalScrollbar | ImGuiWindowFlags_NoBackground |
                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;
  if (!active) flags |= ImGuiWindowFlags_NoInputs;
  ImGui::PushID(index);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(2 * p.t, p.t));
  if (ImGui::BeginChild("text", ImVec2(inner.w, inner.h), false, flags)) {
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID key = ImGui::GetID("shown");
    const uint32_t hash = TextHash(c.text ? c.text : "");
    if (static_cast<uint32_t>(storage->GetInt(key, 0)) != hash) {
      storage->SetInt(key, static_cast<int>(hash));
      ImGui::SetScrollY(0);  // new text is shown from its start
    }
    const bool focused = active && d.focusId == c.id;
    if (focused && (gS.scrollLines != 0 || gS.scrollTo != 0)) {
      float y = ImGui::GetScrollY() + gS.scrollLines * gS.font->FontSize;
      if (gS.scrollTo < 0) y = 0;
      if (gS.scrollTo > 0) y = ImGui::GetScrollMaxY();
      ImGui::SetScrollY(y < 0 ? 0 : y);
    }
    if (active && ImGui::IsWindowHovered() && ImGui::IsMouseClicked(0)) platform::DialogMouseDown(d, c.id);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float width = ImGui::GetContentRegionAvail().x;
    WrapLines(gS.font, c.text ? c.text : "", width, [&](const char* begin, const char* end) {
      const ImVec2 at = ImGui::GetCursorScreenPos();
      if (begin < end) dl->AddText(gS.font, gS.font->FontSize, at, kBlack, begin, end);
      ImGui::Dummy(ImVec2(1, gS.font->FontSize));
    });
    if (focused) dl->AddRectFilled(origin, ImVec2(origin.x + p.t, origin.y + gS.font->FontSize), kBlack);  // the caret
  }
  ImGui::EndChild();
  ImGui::PopStyleVar();
  ImGui::PopID();
}

void GroupBox(const Painter& p, const DialogControl& c, const Box& b) {
  const float line = std::round(b.y + gS.font->FontSize / 2);
  const Box frame{b.x, line, b.w, b.h - (line - b.y)};
  // An etched frame: a grey line with a white one below and right of it.
  p.Edge(Box{frame.x + p.t, frame.y + p.t, frame.w - p.t, frame.h - p.t}, kHighlight, kHighlight);
  p.Edge(Box{frame.x, frame.y, frame.w - p.t, frame.h - p.t}, kShadow, kShadow);
  if (c.text && *c.text) {
    const float tx = b.x + 8 * p.k;
    const float tw = TextWidth(gS.font, c.text);
    p.Fill(tx - 2 * p.k, b.y, tw + 4 * p.k, gS.font->FontSize, kFace);
    p.Text(gS.font, tx, b.y, kBlack, c.text);
  }
}

void CentredText(const Painter& p, const DialogControl& c, const Box& b) {
  if (!c.text) return;
  const float tw = TextWidth(gS.font, c.text);
  p.Text(gS.font, b.x + (b.w - tw) / 2, b.y, kBlack, c.text);
}

// The close box: a small raised button with a cross, sunken while held.
bool CloseBox(const Painter& p, const Box& b, bool active) {
  bool clicked = false, held = false;
  if (active) {
    ImGui::SetCursorScreenPos(ImVec2(b.x, b.y));
    clicked = ImGui::InvisibleButton("close", ImVec2(b.w, b.h));
    held = ImGui::IsItemActive() && ImGui::IsItemHovered();
  }
  p.Fill(b.x, b.y, b.w, b.h, kFace);
  if (held)
    p.Sunken(b);
  else
    p.Raised(b);
  // A cross of 8 by 7 pixels, two pixels thick, centred in the face.
  const float s = p.t;
  const float cx = std::round(b.x + (b.w - 8 * s) / 2 + (held ? s : 0));
  const float cy = std::round(b.y + (b.h - 7 * s) / 2 + (held ? s : 0));
  for (int i = 0; i < 7; ++i) {
    p.Fill(cx + i * s, cy + i * s, 2 * s, s, kBlack);
    p.Fill(cx + (6 - i) * s, cy + i * s, 2 * s, s, kBlack);
  }
  return clicked;
}

void DrawDialog(Dialog& d, int index, bool active, Frame* out) {
  int outW = 0, outH = 0;
  OutputSize(&outW, &outH);
  const float k = gS.scale;
  const float t = std::floor(k);
  const float cw = std::round(static_cast<float>(platform::DialogUnitsToPixelsX(d.width)) * k);
  const float ch = std::round(static_cast<float>(platform::DialogUnitsToPixelsY(d.height)) * k);
  const float fw = std::round(kFrame * k), capH = std::round(kCaption * k);
  const float w = cw + 2 * fw, h = ch + 2 * fw + capH;
  // Centred on the screen; a window too small for it shows its top-left part.
  const float x = std::max(0.0f, std::floor((static_cast<float>(outW) - w) / 2));
  const float y = std::max(0.0f, std::floor((static_cast<float>(outH) - h) / 2));

  ImGui::SetNextWindowPos(ImVec2(x, y));
  ImGui::SetNextWindowSize(ImVec2(w, h));
  if (active) ImGui::SetNextWindowFocus();
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                           ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoNav;
  if (!active) flags |= ImGuiWindowFlags_NoInputs;
  char name[32];
  std::snprintf(name, sizeof name, "dialog%d", index);
  ImGui::Begin(name, nullptr, flags);
  const Painter p{ImGui::GetWindowDrawList(), k, t < 1 ? 1 : t};

  // The modal frame and the caption bar.
  const Box outer{x, y, w, h};
  p.Fill(x, y, w, h, kFace);
  p.Edge(outer, kFace, kDarkShadow);
  p.Edge(p.Inset(outer, 1), kHighlight, kShadow);
  const float barX = x + fw, barY = y + fw, barW = cw;
  const float barH = capH - p.t;  // a line of the face between the bar and the client area
  p.dl->AddRectFilledMultiColor(ImVec2(barX, barY), ImVec2(barX + barW, barY + barH),
                                active ? kCaptionLeft : kInactiveLeft, active ? kCaptionRight : kInactiveRight,
                                active ? kCaptionRight : kInactiveRight, active ? kCaptionLeft : kInactiveLeft);
  p.Text(gS.captionFont, barX + 3 * k, barY + (barH - gS.captionFont->FontSize) / 2,
         active ? kHighlight : kInactiveCaptionText, d.caption ? d.caption : "");
  const float closeW = std::round(kCloseW * k), closeH = std::round(kCloseH * k);
  const Box close{barX + barW - closeW - 2 * k, barY + std::round((barH - closeH) / 2), closeW, closeH};
  if (CloseBox(p, close, active)) out->closeBox = true;

  const float clientX = x + fw, clientY = y + fw + capH;
  for (int32_t i = 0; i < d.controlCount; ++i) {
    const DialogControl& c = d.controls[i];
    const Box b = ControlBox(c, clientX, clientY, k);
    switch (c.kind) {
      case DialogControlKind::PushButton:
      case DialogControlKind::DefaultPushButton: PushButton(p, d, c, b, active, out); break;
      case DialogControlKind::TextBox: TextBox(p, d, c, b, active, i); break;
      case DialogControlKind::GroupBox: GroupBox(p, c, b); break;
      case DialogControlKind::CentredText: CentredText(p, c, b); break;
    }
  }
  ImGui::End();
}

// One picture: the game's last one, every open dialog over it, the top one
// taking the input. Commands wait until the picture is out, since a command
// may open another dialog with pictures of its own.
void DrawPicture(Dialog& top) {
  if (CanvasStale()) {
    DropCanvas();
    if (!MakeCanvas()) return;
    gS.scale = 0;
  }
  int outW = 0, outH = 0;
  OutputSize(&outW, &outH);
  const float k = ScaleFor(outW, outH);
  if (k != gS.scale || !gS.fontTexture) BuildFonts(k);

  // Not much faster than the display refreshes, whatever the pointer does.
  const Uint32 now = SDL_GetTicks();
  if (gS.lastDraw != 0 && now - gS.lastDraw < 15) SDL_Delay(15 - (now - gS.lastDraw));
  gS.lastDraw = SDL_GetTicks();

  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  if (gS.buttonHeldAtOpen) {
    if (io.MouseDown[0])
      io.MouseDown[0] = false;
    else
      gS.buttonHeldAtOpen = false;
  }
  ImGui::NewFrame();
  Frame frame;
  const int n = static_cast<int>(gS.stack.size());
  for (int i = 0; i < n; ++i) DrawDialog(*gS.stack[i], i, gS.stack[i] == &top, &frame);
  gS.scrollLines = 0;
  gS.scrollTo = 0;
  ImGui::Render();

  SDL_Renderer* r = gS.renderer;
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  if (gS.screenTexture) {
    const SDL_Rect to = PictureRect(outW, outH);
    SDL_RenderCopy(r, gS.screenTexture, nullptr, &to);
  }
  RenderImGuiDrawData(gS.renderer, ImGui::GetDrawData());
  if (gS.ownRenderer)
    SDL_UpdateWindowSurface(gS.window);
  else
    SDL_RenderPresent(r);

  if (frame.closeBox) platform::DialogCloseBox(top);
  if (frame.hasClick && !top.ended) platform::DialogMouseUp(top, frame.clicked);
}

// --- input -------------------------------------------------------------------

void KeepForTheGame(const SDL_Event& e) {
  // Of the focus changes only the last one matters.
  if (e.type == SDL_WINDOWEVENT &&
      (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
    for (size_t i = 0; i < gS.passOn.size(); ++i) {
      const SDL_Event& old = gS.passOn[i];
      if (old.type == SDL_WINDOWEVENT &&
          (old.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || old.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
        gS.passOn.erase(gS.passOn.begin() + static_cast<ptrdiff_t>(i));
        break;
      }
    }
  }
  gS.passOn.push_back(e);
}

// A gamepad's presses over a dialog are the dialog's (it takes none), but
// what is let go there must reach the game, or its next press would be lost.
void KeepReleasesForTheGame(const Message& m) {
  if (m.kind == MessageKind::ControlUp) sdl::PostToGame(m);
}

void HandleEvent(const SDL_Event& e, Dialog& top) {
  ImGui_ImplSDL2_ProcessEvent(&e);
  gS.redraw = 3;  // hovering and pressing show over the next pictures
  switch (e.type) {
    case SDL_QUIT:
      // The program is asked to close (a signal, the session ending): the
      // dialogs make way, and the game hears of it as always.
      KeepForTheGame(e);
      gS.quit = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          KeepForTheGame(e);
          gS.quit = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: KeepForTheGame(e); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& k = e.key.keysym;
      const bool repeat = e.key.repeat != 0;
      if ((k.mod & KMOD_ALT) && k.scancode == SDL_SCANCODE_F4) {
        if (!repeat) platform::DialogCloseBox(top);  // the system's close key closes a dialog's way
        break;
      }
      if (sdl::IsFullScreenKey(k)) {
        if (!repeat) sdl::ToggleFullScreen();  // works over a dialog as everywhere else
        break;
      }
      switch (k.scancode) {
        case SDL_SCANCODE_ESCAPE:
          if (!repeat) platform::DialogKeyDown(top, platform::DialogKey::Escape);
          break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
          if (!repeat) platform::DialogKeyDown(top, platform::DialogKey::Enter);
          break;
        case SDL_SCANCODE_SPACE:
          if (!repeat) platform::DialogKeyDown(top, platform::DialogKey::Space);
          break;
        case SDL_SCANCODE_TAB:
          platform::DialogKeyDown(top, (k.mod & KMOD_SHIFT) ? platform::DialogKey::ShiftTab : platform::DialogKey::Tab);
          break;
        case SDL_SCANCODE_UP: gS.scrollLines -= 1; break;
        case SDL_SCANCODE_DOWN: gS.scrollLines += 1; break;
        case SDL_SCANCODE_PAGEUP: gS.scrollLines -= 10; break;
        case SDL_SCANCODE_PAGEDOWN: gS.scrollLines += 10; break;
        case SDL_SCANCODE_HOME: gS.scrollTo = -1; break;
        case SDL_SCANCODE_END: gS.scrollTo = 1; break;
        default: break;
      }
      break;
    }
    default: sdl::SharedGamepads().Handle(e, SDL_GetTicks(), KeepReleasesForTheGame); break;
  }
}

// --- the session around the outermost dialog -----------------------------------

bool BeginSession(const Dialog& first) {
  sdl::State& s = sdl::Shared();
  if (!s.window || s.windowGone) return false;
  sdl::ShowPendingPage();
  gS = Session{};
  gS.window = s.window;
  gS.screen = first.screen;
  if (s.renderer) {
    // ImGui thinks in window pixels: the page's logical size goes for the while.
    SDL_RenderGetLogicalSize(s.renderer, &gS.savedLogicalW, &gS.savedLogicalH);
    SDL_RenderGetScale(s.renderer, &gS.savedScaleX, &gS.savedScaleY);
    SDL_RenderSetLogicalSize(s.renderer, 0, 0);
    SDL_RenderSetScale(s.renderer, 1, 1);
  }
  if (!MakeCanvas()) {
    DropCanvas();
    return false;
  }
  if (const char* h = SDL_GetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH)) {
    gS.hadClickThrough = true;
    gS.savedClickThrough = h;
  }
  gS.savedCursor = SDL_ShowCursor(SDL_QUERY);
  gS.context = ImGui::CreateContext();
  ImGui::SetCurrentContext(gS.context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of ours goes to the disk
  io.LogFilename = nullptr;
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowPadding = ImVec2(0, 0);
  style.WindowBorderSize = 0;
  style.ChildBorderSize = 0;
  style.FrameBorderSize = 0;
  style.ItemSpacing = ImVec2(0, 0);
  style.WindowRounding = 0;
  style.ScrollbarRounding = 0;
  style.GrabRounding = 0;
  style.AntiAliasedLines = false;
  style.Colors[ImGuiCol_ScrollbarBg] = ImGui::ColorConvertU32ToFloat4(IM_COL32(236, 233, 216, 255));
  style.Colors[ImGuiCol_ScrollbarGrab] = ImGui::ColorConvertU32ToFloat4(IM_COL32(190, 186, 178, 255));
  style.Colors[ImGuiCol_ScrollbarGrabHovered] = ImGui::ColorConvertU32ToFloat4(IM_COL32(170, 166, 158, 255));
  style.Colors[ImGuiCol_ScrollbarGrabActive] = ImGui::ColorConvertU32ToFloat4(IM_COL32(128, 128, 128, 255));
  ImGui_ImplSDL2_InitForSDLRenderer(gS.window);
  int buttons = SDL_GetMouseState(nullptr, nullptr);
  gS.buttonHeldAtOpen = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
  return true;
}

void EndSession() {
  ImGui_ImplSDL2_Shutdown();
  DropCanvas();
  ImGui::DestroyContext(gS.context);
  gS.context = nullptr;
  SDL_CaptureMouse(SDL_FALSE);
  SDL_ShowCursor(gS.savedCursor);
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, gS.hadClickThrough ? gS.savedClickThrough.c_str() : "0");
  sdl::State& s = sdl::Shared();
  if (s.renderer) {
    SDL_RenderSetScale(s.renderer, gS.savedScaleX, gS.savedScaleY);
    if (gS.savedLogicalW > 0 && gS.savedLogicalH > 0)
      SDL_RenderSetLogicalSize(s.renderer, gS.savedLogicalW, gS.savedLogicalH);
  }
  for (SDL_Event& e : gS.passOn) SDL_PushEvent(&e);
  gS.passOn.clear();
  sdl::ShowLastPageAgain();  // the game's picture, until its next frame
}

}  // namespace

namespace platform {

void RunDialog(Dialog& d) {
  if (gS.depth == 0 && !BeginSession(d)) {
    DebugLine("the dialog cannot be shown");
    d.ended = true;
    return;
  }
  gS.depth += 1;
  gS.stack.push_back(&d);
  OpenDialog(d);
  gS.redraw = 3;
  while (!d.ended && !gS.quit) {
    SDL_Event e;
    if (gS.redraw > 0 || SDL_WaitEventTimeout(&e, 500) == 0) {
      while (!d.ended && !gS.quit && SDL_PollEvent(&e)) HandleEvent(e, d);
    } else {
      HandleEvent(e, d);
      while (!d.ended && !gS.quit && SDL_PollEvent(&e)) HandleEvent(e, d);
    }
    if (d.ended || gS.quit) break;
    DrawPicture(d);
    if (gS.redraw > 0) gS.redraw -= 1;
  }
  gS.stack.pop_back();
  gS.depth -= 1;
  gS.redraw = 3;  // the owner shows its caption active again
  if (gS.depth == 0) EndSession();
}

}  // namespace platform
