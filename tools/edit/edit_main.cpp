// gravelorn-edit: the level editor, Dear ImGui over SDL2, drawing the board
// with the game's own tiles. The document and its rules live in
// level_editor.cpp; this file is the window, the mouse and the panel.
#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/level_digest.h"
#include "edit_tiles.h"
#include "level_editor.h"
#include "level_proof.h"
#include "platform/sdl/imgui_render.h"

namespace {

// The board's cells on screen: the tiles are 40 pixels and scale down to fit
// the desktop's height.
int kCell = 32;
// Depends on kCell and does not follow it by itself: whoever changes kCell must set this again, as
// main does, or the hit test and the panel no longer agree with the board drawn.
int kBoardPixels = 26 * kCell;
constexpr int kMargin = 8;
constexpr int kPanelWidth = 380;

const char* const kUsage =
    "usage: gravelorn-edit [FILE]\n"
    "\n"
    "Edits a level source (levelNN.txt). Without FILE it starts a new level.\n"
    "  left button        paint the chosen cell; drag to paint a stroke\n"
    "  Shift + drag       fill a rectangle\n"
    "  right button       pick the cell under the pointer\n"
    "  Ctrl+Z, Ctrl+Y     undo, redo;  Ctrl+S save\n";

// Two copies of one atlas, a single column of tiles, which differ in how they blend. MakeTextures
// creates them and destroys the old pair when the skin changes.
struct Textures {
  SDL_Texture* opaque = nullptr;  // ground tiles
  SDL_Texture* keyed = nullptr;   // what stands on them, black see-through
  // Matches no skin until MakeTextures has succeeded.
  int32_t skin = -1;
};

// Without an atlas the old textures stay as they are. The skin is recorded at the very end, so
// after a failure the main loop still sees a difference and tries again on its next pass.
bool MakeTextures(SDL_Renderer* r, int32_t skin, Textures* t) {
  std::vector<uint8_t> atlas;
  if (!BuildTileAtlas(skin, &atlas)) return false;
  for (SDL_Texture** tex : {&t->opaque, &t->keyed}) {
    if (*tex) SDL_DestroyTexture(*tex);
    *tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kEditorTileSize,
                             kEditorTileSize * kEditorTileCount);
    if (!*tex) return false;
    // The last argument is the length of a row in bytes: one tile wide, four bytes to a pixel.
    SDL_UpdateTexture(*tex, nullptr, atlas.data(), kEditorTileSize * 4);
  }
  SDL_SetTextureBlendMode(t->opaque, SDL_BLENDMODE_NONE);
  SDL_SetTextureBlendMode(t->keyed, SDL_BLENDMODE_BLEND);
  // Smooth scaling, because cells are drawn at anything from 16 to 40 pixels.
  SDL_SetTextureScaleMode(t->opaque, SDL_ScaleModeLinear);
  SDL_SetTextureScaleMode(t->keyed, SDL_ScaleModeLinear);
  t->skin = skin;
  return true;
}

SDL_Rect TileRect(int32_t tile) { return {0, tile * kEditorTileSize, kEditorTileSize, kEditorTileSize}; }

// The ground goes down first and covers the cell completely; what stands on it is blended over it.
// A negative tile number means that nothing stands there.
void DrawCell(SDL_Renderer* r, const Textures& t, CellCode code, int32_t x, int32_t y) {
  const EditorTiles tiles = EditorTilesFor(code, x, y);
  const SDL_Rect dst{kMargin + x * kCell, kMargin + y * kCell, kCell, kCell};
  const SDL_Rect ground = TileRect(tiles.ground);
  SDL_RenderCopy(r, t.opaque, &ground, &dst);
  if (tiles.over >= 0) {
    const SDL_Rect over = TileRect(tiles.over);
    SDL_RenderCopy(r, t.keyed, &over, &dst);
  }
}

// Tests the bounds before dividing, since integer division rounds towards zero and would count a
// point just left of the board as column 0. With cells of 32 the board ends before 8 + 832 = 840,
// and x = 72 is column 2. When it returns false, x and y are untouched.
bool CellUnder(int mx, int my, int32_t* x, int32_t* y) {
  if (mx < kMargin || my < kMargin || mx >= kMargin + kBoardPixels || my >= kMargin + kBoardPixels) return false;
  *x = (mx - kMargin) / kCell;
  *y = (my - kMargin) / kCell;
  return true;
}

// Takes the two corners in either order, as a rectangle may be dragged any way, and includes both
// cells. From column 3 to column 1 it is 3 cells wide, 96 pixels with cells of 32.
void Outline(SDL_Renderer* r, int32_t x0, int32_t y0, int32_t x1, int32_t y1, SDL_Color c) {
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  // Two boxes, the second one pixel further in on every side, make a line two pixels thick.
  for (int k = 0; k < 2; ++k) {
    const SDL_Rect box{kMargin + x0 * kCell + k, kMargin + y0 * kCell + k, (x1 - x0 + 1) * kCell - 2 * k,
                       (y1 - y0 + 1) * kCell - 2 * k};
    SDL_RenderDrawRect(r, &box);
  }
}

// All that the editor keeps from one frame to the next. The events and the panel change it, and
// DrawBoard reads it.
struct Ui {
  LevelEditor doc;
  CellCode brush = CellEarth;
  // How the tiles look on screen, no part of the document. Opening a level sets it from the
  // level's number.
  int32_t skin = 0;
  bool againstTable = false;
  // A fixed array because ImGui edits the text in place. Save writes to whatever it holds at that
  // moment, which need not be the file that was opened.
  char path[1024] = "";
  std::string status;
  // The mouse: a stroke being painted, or a rectangle being dragged out.
  bool painting = false, filling = false;
  // The fill pair is the corner where the drag began. The hover pair is -1 when the pointer is off
  // the board; both are set together, so testing hoverX is enough.
  int32_t fillX = 0, fillY = 0, hoverX = -1, hoverY = -1;
  // The level's problems as the panel last listed them; the board marks the same cells.
  std::vector<LevelProblem> problems;
  // The proof: a recorded win of exactly the bytes Save would write.
  ProofFinder proofs{{GameReplayFolder()}};
  // The text is the one the digest was made from, kept so that a change can be noticed. The proof
  // is the path of the win found, empty when there is none.
  std::string text, digest, proof;
  uint32_t lastLook = 0;
};

// Looked for again when the level's bytes change, and twice a second for a
// win the game has recorded meanwhile (a folder that did not change is not
// read again).
void WatchProof(Ui& ui) {
  std::string text = ui.doc.Text();
  const uint32_t now = SDL_GetTicks();
  // The subtraction is unsigned, so it still gives the time passed when the tick counter wraps
  // round to zero.
  if (text == ui.text && now - ui.lastLook < 500) return;
  if (text != ui.text) {
    char digest[kLevelDigestSize];
    LevelDigest(text.data(), text.size(), digest);
    ui.digest = digest;
    // The digest has to be taken first, since this empties the local string.
    ui.text = std::move(text);
  }
  ui.lastLook = now;
  // Without a file name there is no place beside the level to look in, so an empty path is passed.
  ui.proof = ui.proofs.Find(ui.digest, *ui.path ? ProofPathFor(ui.path) : "");
}

// For failures, which go to the terminal as well. Successes set ui.status directly and appear in
// the panel alone.
void SetStatus(Ui& ui, const std::string& s) {
  ui.status = s;
  std::fprintf(stderr, "gravelorn-edit: %s\n", s.c_str());
}

// Writes the level first and its proof second, so a proof that cannot be written does not cost the
// player the level; the status then says which of the two failed.
void Save(Ui& ui) {
  std::string error;
  if (!*ui.path) {
    SetStatus(ui, "no file name to save to");
  } else if (ui.doc.Save(ui.path, &error)) {
    ui.status = std::string("saved ") + ui.path;
    // A proven level takes its proof along.
    ui.lastLook = 0;
    // Looks again although the bytes may be the same, because the file name may have changed since
    // the last look.
    WatchProof(ui);
    const std::string beside = ProofPathFor(ui.path);
    // A proof that already lies beside the level needs no copying.
    if (!ui.proof.empty() && ui.proof != beside) {
      if (WriteProof(ui.proof, ui.text, beside, &error)) {
        ui.status += ", and the win that proves it as " + beside;
        // The panel now names the copy, and the next save finds it in place.
        ui.proof = beside;
      } else {
        SetStatus(ui, "saved, but not its proof: " + error);
      }
    }
  } else {
    SetStatus(ui, error);
  }
}

void Open(Ui& ui) {
  std::string error;
  if (ui.doc.Open(ui.path, &error)) {
    // The five skins repeat with the level number: level 7 gives (7 - 1) % 5 = 1, the second entry
    // of the list.
    ui.skin = (ui.doc.level().number - 1) % 5;
    ui.status = std::string("opened ") + ui.path;
  } else {
    SetStatus(ui, error);
  }
}

// The game beside this editor, or the one on the PATH.
std::string GameProgram() {
  char self[4096];
  // readlink does not end the text with a zero, so the string below is built from the returned
  // length.
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    std::string path(self, static_cast<size_t>(n));
    // Keeps everything up to and including the last slash and puts the game's name after it.
    path = path.substr(0, path.find_last_of('/') + 1) + "gravelorn";
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  // A name without a slash makes posix_spawnp search the PATH.
  return "gravelorn";
}

// Plays the level as it stands: a pack of one level in a folder of the
// editor's own, and the game started on it in a window, beside the editor.
void Play(Ui& ui) {
  // The cache folder counts if it is an absolute path; otherwise .cache under HOME is used, or
  // under /tmp when HOME is unset or empty.
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  std::string dir =
      cache && *cache == '/' ? std::string(cache) : std::string(home && *home ? home : "/tmp") + "/.cache";
  // The results of both mkdir calls are ignored: from the second Play on the folders exist, and a
  // real failure shows when the level is saved into them.
  dir += "/gravelorn-edit";
  ::mkdir(dir.c_str(), 0700);
  dir += "/play";
  ::mkdir(dir.c_str(), 0700);
  LevelEditor copy = ui.doc;  // the document keeps its own file and history
  std::string error;
  // The name is fixed, so each Play replaces the level of the one before.
  if (!copy.Save(dir + "/level01.txt", &error)) {
    SetStatus(ui, error);
    return;
  }
  const std::string game = GameProgram();
  // The entries borrow the text of game and dir, which must live until the spawn has returned. The
  // list has to end with a null.
  const char* argv[] = {game.c_str(), "w", "--levels", dir.c_str(), nullptr};
  pid_t pid = 0;
  // Returns an error number, not -1, so anything but zero is a failure. The editor goes on without
  // waiting for the game.
  if (::posix_spawnp(&pid, game.c_str(), nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    SetStatus(ui, "cannot start " + game);
    return;
  }
  ui.status = "playing the level in the game";
}

// One button for each of the 14 cell codes, showing what stands on the ground if there is anything
// and the ground itself if not.
void Palette(Ui& ui, const Textures& t) {
  const float atlasH = static_cast<float>(kEditorTileSize * kEditorTileCount);
  for (int32_t c = 0; c < 14; ++c) {
    const EditorTiles tiles = EditorTilesFor(static_cast<CellCode>(c), 0, 0);
    const int32_t shown = tiles.over >= 0 ? tiles.over : tiles.ground;
    // Texture coordinates are fractions of the atlas height: in a column of 20 tiles, tile 3 would
    // run from 0.15 to 0.20.
    const ImVec2 uv0(0, shown * kEditorTileSize / atlasH), uv1(1, (shown + 1) * kEditorTileSize / atlasH);
    // The buttons share two textures, so without an ID of their own ImGui could not tell them
    // apart.
    ImGui::PushID(c);
    // Remembered before the button is drawn, because a click changes the brush and the push and
    // pop of the colour must still match.
    const bool chosen = ui.brush == c;
    if (chosen) ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.9f, 0.6f, 0.1f, 1));
    if (ImGui::ImageButton(static_cast<ImTextureID>(tiles.over >= 0 ? t.keyed : t.opaque), ImVec2(32, 32), uv0, uv1, 2,
                           ImVec4(0.35f, 0.25f, 0.15f, 1)))
      ui.brush = static_cast<CellCode>(c);
    if (chosen) ImGui::PopStyleColor();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", CellName(static_cast<CellCode>(c)));
    ImGui::PopID();
    if (c % 7 != 6) ImGui::SameLine();
  }
  ImGui::Text("Painting: %s", CellName(ui.brush));
}

// Draws the panel and carries out its buttons at once. It also refreshes ui.problems, so it has to
// run before DrawBoard for the marks to fit the board of the same frame.
void Panel(Ui& ui, const Textures& t, int windowH) {
  ImGui::SetNextWindowPos(ImVec2(kMargin * 2 + kBoardPixels, 0));
  ImGui::SetNextWindowSize(ImVec2(kPanelWidth, static_cast<float>(windowH)));
  ImGui::Begin("Level", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);

  ImGui::InputText("File", ui.path, sizeof ui.path);
  if (ImGui::Button("Open")) Open(ui);
  ImGui::SameLine();
  if (ImGui::Button("Save")) Save(ui);
  ImGui::SameLine();
  ImGui::BeginDisabled(!ui.doc.CanUndo());
  if (ImGui::Button("Undo")) ui.doc.Undo();
  ImGui::EndDisabled();
  ImGui::SameLine();
  ImGui::BeginDisabled(!ui.doc.CanRedo());
  if (ImGui::Button("Redo")) ui.doc.Redo();
  ImGui::EndDisabled();
  ImGui::SameLine();
  // Play asks for the problems without the game's own table, so ticking the checkbox further down
  // does not block it.
  const bool sound = ui.doc.Problems(false).empty();
  ImGui::BeginDisabled(!sound);
  if (ImGui::Button("Play")) Play(ui);
  ImGui::EndDisabled();
  // ImGui does not report a disabled button as hovered unless asked to.
  if (!sound && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("Mend the problems first");
  ImGui::TextDisabled("%s", ui.doc.Modified() ? "changed since it was saved" : "as saved");
  if (!ui.proof.empty()) {
    ImGui::TextColored(ImVec4(0.4f, 0.9f, 0.4f, 1), "proven");
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("won in %s", ui.proof.c_str());
    ImGui::SameLine();
    ImGui::TextDisabled("a recorded win of exactly these bytes");
  } else {
    ImGui::TextColored(ImVec4(0.9f, 0.7f, 0.3f, 1), "not proven");
    ImGui::SameLine();
    ImGui::TextDisabled("win it with Play");
  }
  ImGui::Separator();

  // The fields edit copies, read afresh from the document each frame; a change reaches the level
  // through the document's own setters.
  int number = ui.doc.level().number, time = ui.doc.level().timeValue;
  if (ImGui::InputInt("Level", &number)) ui.doc.SetNumber(number);
  if (ImGui::InputInt("Time value", &time, 10, 100)) ui.doc.SetTimeValue(time);
  static const char* const kSkins[] = {"skin 1", "skin 2", "skin 3", "skin 4", "skin 5"};
  // Changes nothing but ui.skin; the main loop notices the difference and rebuilds the textures.
  ImGui::Combo("Skin", &ui.skin, kSkins, 5);
  ImGui::Separator();

  Palette(ui, t);
  ImGui::Separator();

  int32_t counts[14];
  ui.doc.Counts(counts);
  // Four columns hold two pairs of name and number, so the 14 codes take 7 rows. EndTable may be
  // called only when BeginTable returned true.
  if (ImGui::BeginTable("counts", 4, ImGuiTableFlags_SizingStretchProp)) {
    for (int32_t c = 0; c < 14; ++c) {
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(CellName(static_cast<CellCode>(c)));
      ImGui::TableNextColumn();
      ImGui::Text("%d", counts[c]);
    }
    ImGui::EndTable();
  }
  ImGui::Separator();

  ImGui::Checkbox("Hold to the game's own table", &ui.againstTable);
  ui.problems = ui.doc.Problems(ui.againstTable);
  const std::vector<LevelProblem>& problems = ui.problems;
  if (problems.empty()) {
    ImGui::TextColored(ImVec4(0.4f, 0.9f, 0.4f, 1), "The level is sound.");
  } else {
    ImGui::TextColored(ImVec4(1, 0.4f, 0.3f, 1), "%zu problem%s:", problems.size(), problems.size() == 1 ? "" : "s");
    // Unlike the table, a child window must be ended whatever BeginChild returned.
    ImGui::BeginChild("problems", ImVec2(0, 140), true);
    for (const LevelProblem& p : problems) ImGui::TextWrapped("%s", p.text.c_str());
    ImGui::EndChild();
  }
  ImGui::Separator();
  // Off the board a blank line is drawn in its place, so the status below does not jump up and
  // down.
  if (ui.hoverX >= 0)
    ImGui::Text("Cell (%d, %d): %s", ui.hoverX, ui.hoverY, CellName(ui.doc.At(ui.hoverX, ui.hoverY)));
  else
    ImGui::TextUnformatted(" ");
  // Passed as an argument and not as the format, since a file name in it may contain a percent
  // sign.
  ImGui::TextWrapped("%s", ui.status.c_str());
  ImGui::End();
}

// A left press begins a stroke or a rectangle, movement carries it on, and the release ends it.
// Both begin on a cell of the board, but may leave it and come back while the button is held.
void BoardMouse(Ui& ui, const SDL_Event& e) {
  int32_t x = 0, y = 0;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (!CellUnder(e.button.x, e.button.y, &x, &y)) return;
      if (e.button.button == SDL_BUTTON_RIGHT) {
        ui.brush = ui.doc.At(x, y);
      } else if (e.button.button == SDL_BUTTON_LEFT) {
        // Shift is read once, at the press; letting go of it during the drag does not turn the
        // fill into a stroke.
        if (SDL_GetModState() & KMOD_SHIFT) {
          ui.filling = true;
          ui.fillX = x, ui.fillY = y;
        } else {
          ui.painting = true;
          ui.doc.BeginStroke();
          ui.doc.Paint(x, y, ui.brush);
        }
      }
      break;
    case SDL_MOUSEMOTION:
      if (CellUnder(e.motion.x, e.motion.y, &x, &y)) {
        ui.hoverX = x, ui.hoverY = y;
        if (ui.painting) ui.doc.Paint(x, y, ui.brush);
      } else {
        ui.hoverX = ui.hoverY = -1;
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) return;
      if (ui.painting) ui.doc.EndStroke();
      // A rectangle released off the board is dropped, because there is no second corner. A stroke
      // is ended wherever the button comes up.
      if (ui.filling && ui.hoverX >= 0) ui.doc.Fill(ui.fillX, ui.fillY, ui.hoverX, ui.hoverY, ui.brush);
      ui.painting = ui.filling = false;
      break;
    default: break;
  }
}

// Returns true when the key was one of its own. Redo is on Ctrl+Shift+Z as well as on Ctrl+Y.
bool Shortcut(Ui& ui, const SDL_KeyboardEvent& k) {
  if (!(k.keysym.mod & KMOD_CTRL)) return false;
  switch (k.keysym.sym) {
    case SDLK_z: (k.keysym.mod & KMOD_SHIFT) ? ui.doc.Redo() : ui.doc.Undo(); return true;
    case SDLK_y: ui.doc.Redo(); return true;
    case SDLK_s: Save(ui); return true;
    default: return false;
  }
}

// Later outlines lie over earlier ones: the cells first, then the red problem marks, then the
// rectangle being dragged or, without one, the cell under the pointer.
void DrawBoard(SDL_Renderer* r, const Ui& ui, const Textures& t) {
  for (int32_t y = 0; y < 26; ++y)
    for (int32_t x = 0; x < 26; ++x) DrawCell(r, t, ui.doc.At(x, y), x, y);
  for (const LevelProblem& p : ui.problems)
    for (const LevelCell& c : p.cells) Outline(r, c.x, c.y, c.x, c.y, SDL_Color{255, 40, 40, 255});
  if (ui.filling && ui.hoverX >= 0)
    Outline(r, ui.fillX, ui.fillY, ui.hoverX, ui.hoverY, SDL_Color{255, 220, 60, 255});
  else if (ui.hoverX >= 0)
    Outline(r, ui.hoverX, ui.hoverY, ui.hoverX, ui.hoverY, SDL_Color{255, 255, 255, 160});
}

// Needs the ImGui context to exist already. The pixels stay ImGui's own; the texture is handed
// back through SetTexID so that the draw data can refer to it.
bool MakeFontTexture(SDL_Renderer* r) {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return false;
  SDL_UpdateTexture(t, nullptr, pixels, w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  io.Fonts->SetTexID(static_cast<ImTextureID>(t));
  return true;
}

}  // namespace

// Settles the arguments and the file before a window exists, so a level that cannot be read ends
// the program with a message and code 2. Code 1 means that the display, the window or the textures
// failed.
int main(int argc, char** argv) {
  Ui ui;
  if (argc > 2 || (argc == 2 && (!std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help")))) {
    std::fputs(kUsage, argc > 2 ? stderr : stdout);
    return argc > 2 ? 2 : 0;
  }
  if (argc == 2) {
    std::snprintf(ui.path, sizeof ui.path, "%s", argv[1]);
    std::string error;
    // A file that is not there yet is a new level to be saved there. Whatever
    // is there is left to Open, which reads no pipe or device.
    if (::access(argv[1], F_OK) == 0) {
      if (!ui.doc.Open(argv[1], &error)) {
        std::fprintf(stderr, "gravelorn-edit: %s\n", error.c_str());
        return 2;
      }
      ui.skin = (ui.doc.level().number - 1) % 5;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "gravelorn-edit: no display: %s\n", SDL_GetError());
    return 1;
  }
  // These numbers stand when SDL cannot tell the size of the desktop.
  SDL_Rect usable{0, 0, 1280, 1024};
  SDL_GetDisplayUsableBounds(0, &usable);
  // 40 leaves room for a title bar; the panel stands beside the board.
  kCell = std::clamp(std::min((usable.h - 2 * kMargin - 40) / 26, (usable.w - 3 * kMargin - kPanelWidth) / 26), 16, 40);
  // At 1280 by 1024 the height allows (1024 - 16 - 40) / 26 = 37 and the width (1280 - 24 - 380) /
  // 26 = 33. The smaller wins, and the board is 858 pixels wide.
  kBoardPixels = 26 * kCell;
  // The three margins are left of the board, between board and panel, and at the right: 858 + 24 +
  // 380 = 1262. The minimum height keeps room for the panel when the cells are small.
  const int windowW = kBoardPixels + 3 * kMargin + kPanelWidth, windowH = std::max(kBoardPixels + 2 * kMargin, 640);
  SDL_Window* window = SDL_CreateWindow("Gravelorn level editor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        windowW, windowH, SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  // Catches a missing window too, as the renderer is then null as well.
  if (!renderer) {
    std::fprintf(stderr, "gravelorn-edit: no window: %s\n", SDL_GetError());
    return 1;
  }
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the player's files
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForSDLRenderer(window);
  Textures textures;
  if (!MakeFontTexture(renderer) || !MakeTextures(renderer, ui.skin, &textures)) {
    std::fprintf(stderr, "gravelorn-edit: cannot draw the tiles\n");
    return 1;
  }

  std::signal(SIGCHLD, SIG_IGN);  // games started with Play are not waited for
  bool running = true;
  while (running) {
    SDL_Event e;
    // Wait for something to happen: an editor at rest costs next to nothing,
    // and ImGui still gets the frame after an input that it needs to settle.
    if (!SDL_WaitEventTimeout(&e, 100)) e.type = SDL_FIRSTEVENT;
    // Takes every waiting event before one frame is drawn. SDL_FIRSTEVENT stands for a wait that
    // ran out: the loop is left at once but the frame still follows, so a newly recorded win shows
    // up without any input.
    do {
      if (e.type == SDL_FIRSTEVENT) break;
      ImGui_ImplSDL2_ProcessEvent(&e);
      const ImGuiIO& io = ImGui::GetIO();
      if (e.type == SDL_QUIT) running = false;
      // While a text field is being typed in, Ctrl+Z and the others belong to the field.
      if (e.type == SDL_KEYDOWN && !io.WantTextInput) Shortcut(ui, e.key);
      // The panel never covers the board, so the board takes what happens over
      // it (ImGui's own capture flag is a frame late for quick clicks).
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      // The event's own position is used, since the pointer may have moved on while the event
      // waited in the queue.
      if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) mx = e.button.x, my = e.button.y;
      if (e.type == SDL_MOUSEMOTION) mx = e.motion.x, my = e.motion.y;
      const bool overBoard = mx < kMargin + kBoardPixels + kMargin;
      // A drag in progress gets its events even over the panel, or a release there would leave the
      // stroke open.
      if (overBoard || ui.painting || ui.filling) BoardMouse(ui, e);
    } while (SDL_PollEvent(&e));
    // Must come before Panel: the draw data made there refers to these textures, and rebuilding
    // them later in the frame would destroy what it is about to draw.
    if (ui.skin != textures.skin) MakeTextures(renderer, ui.skin, &textures);

    // Comes after the events and before the panel, so the verdict shown takes in the strokes just
    // painted.
    WatchProof(ui);
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    Panel(ui, textures, windowH);
    ImGui::Render();
    SDL_SetRenderDrawColor(renderer, 24, 20, 16, 255);
    SDL_RenderClear(renderer);
    DrawBoard(renderer, ui, textures);
    RenderImGuiDrawData(renderer, ImGui::GetDrawData());
    SDL_RenderPresent(renderer);
  }
  if (ui.doc.Modified()) std::fprintf(stderr, "gravelorn-edit: closed with changes that were not saved\n");
  // Taken down in the reverse order of setting up: the backend before its context, the renderer
  // before its window.
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
