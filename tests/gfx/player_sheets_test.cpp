// Sheets a player puts in the game's data folder: one of exactly the sheet's
// size replaces the built-in picture; anything else is refused in one line
// and the built-in sheet is drawn; nothing is read from the current folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "gfx/synthetic_sheets.h"
#include "platform/soft_pixels.h"
#include "sim.h"
#include "support/test_support.h"

namespace {

// A picture of one colour, bottom-up rows, or top-down (a negative height) when asked.
std::string FlatPicture(int32_t w, int32_t h, bool topDown = false) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 200, rgb[i + 1] = 40, rgb[i + 2] = 120;
  std::vector<uint8_t> bmp(BmpFileSize(w, h));
  EncodeBmp(rgb.data(), w, h, bmp.data());
  if (topDown) {
    // A BMP keeps its height as a signed little-endian number at byte 22, and a negative one means
    // the top row comes first. For 314 the bytes become C6 FE FF FF. The pixels can stay as they
    // are, since all rows are alike.
    const uint32_t negative = static_cast<uint32_t>(-h);
    for (int i = 0; i < 4; ++i) bmp[22 + i] = static_cast<uint8_t>(negative >> (8 * i));
  }
  return std::string(bmp.begin(), bmp.end());
}

// What a 16-bit page holds for this colour.
uint32_t OnThePage(uint8_t r, uint8_t g, uint8_t b) {
  // Expected colours take the same trip through 16 bits as the loaded sheet, low byte first, so
  // rounding cannot make a right picture look wrong.
  const uint32_t packed = soft::Pack(2, r, g, b);
  const uint8_t page[2] = {static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8)};
  uint8_t rgb[3];
  soft::Unpack(2, page, rgb);
  return (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
}

uint32_t BuiltInPixel() {
  uint8_t rgb[3];
  // The place (3,1) must be the same as in MenuSheetPixel, or the two would compare different
  // pixels.
  synthetic::SheetColour(SheetMainMenu, 3, 1, rgb);
  return OnThePage(rgb[0], rgb[1], rgb[2]);
}

uint32_t MenuSheetPixel() { return headless::PixelAt(gDisplay.sheets[SheetMainMenu], 3, 1); }

// To be called before SetResolution, which loads the sheets and so needs the folder already set.
void WorldWithSheetsFrom(const std::string& folder) {
  ResetSimWorld();
  synthetic::InstallSheets();
  headless::SetPlayerSheetFolder(folder);
}

TEST(PlayerSheets, AReplacementOfTheSheetsSizeIsDrawnInsteadOfTheBuiltInOne) {
  for (bool topDown : {false, true}) {
    TempFolder dir;
    WriteTestFile(dir / "mainmenu.bmp", FlatPicture(512, 314, topDown));
    WorldWithSheetsFrom(dir.path());
    ASSERT_TRUE(SetResolution(1));
    EXPECT_EQ(MenuSheetPixel(), OnThePage(200, 40, 120)) << "top-down " << topDown;
    // An accepted sheet is taken without a word; lines are for refusals.
    EXPECT_TRUE(headless::DebugLines().empty());
  }
}

TEST(PlayerSheets, AnythingElseIsRefusedOnceAndTheBuiltInSheetServes) {
  using Make = std::function<void(const std::string&)>;
  // Each why is a piece of the line expected for that case. The picture of negative height must
  // still be reported as 1x1, without the sign. The cut one keeps a header that promises 512x314
  // but ends after 4000 bytes, and the large one is 2 MiB against the roughly 480 KB of a right
  // picture.
  const struct {
    const char* what;
    Make make;
    const char* why;
  } cases[] = {
      {"a 1x1 picture", [](const std::string& f) { WriteTestFile(f, FlatPicture(1, 1)); }, "a picture of 1x1"},
      {"a 1x1 picture of negative height", [](const std::string& f) { WriteTestFile(f, FlatPicture(1, 1, true)); },
       "a picture of 1x1"},
      {"one row short", [](const std::string& f) { WriteTestFile(f, FlatPicture(512, 313)); }, "a picture of 512x313"},
      {"not a picture", [](const std::string& f) { WriteTestFile(f, "GIF89a"); },
       "not an uncompressed 24-bit BMP picture"},
      {"the pixels cut short", [](const std::string& f) { WriteTestFile(f, FlatPicture(512, 314).substr(0, 4000)); },
       "not an uncompressed 24-bit BMP picture"},
      {"far too large", [](const std::string& f) { WriteTestFile(f, std::string(2 << 20, 'B')); }, "larger than"},
      {"a folder", [](const std::string& f) { ASSERT_EQ(::mkdir(f.c_str(), 0700), 0); }, "a folder, not a file"},
      {"a named pipe", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
       "a named pipe, not a file"},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    const std::string file = dir / "mainmenu.bmp";
    // An ASSERT inside one of these lambdas returns from the lambda alone; the loop body goes on
    // after it.
    c.make(file);
    WorldWithSheetsFrom(dir.path());
    // Opening a named pipe to read waits until somebody opens it to write, so the load runs under
    // a time limit and a wait becomes a failure.
    ASSERT_TRUE(FinishesWithin(10, [] { EXPECT_TRUE(SetResolution(1)); })) << c.what << ": the game waits";
    EXPECT_EQ(MenuSheetPixel(), BuiltInPixel()) << c.what;
    ASSERT_EQ(headless::DebugLines().size(), 1u) << c.what;
    const std::string& line = headless::DebugLines()[0];
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // line begins with the text.
    EXPECT_EQ(line.rfind("gravelorn: " + file + " is not used (", 0), 0u) << line;
    EXPECT_NE(line.find(c.why), std::string::npos) << c.what << ": " << line;
    EXPECT_NE(line.find("512x314 pixels of 24 bits"), std::string::npos) << line;
    // Every later load of the sheets (each switch of the screen mode) keeps quiet about it.
    ASSERT_TRUE(SetResolution(2));
    EXPECT_EQ(headless::DebugLines().size(), 1u) << c.what;
  }
}

TEST(PlayerSheets, NothingIsReadFromTheCurrentFolder) {
  TempFolder dir;
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  // The current folder belongs to the whole process, so it must be put back before the test can
  // end.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  for (const char* name : {"MAINMENU_BMP", "mainmenu.bmp"}) WriteTestFile(name, FlatPicture(512, 314));
  WorldWithSheetsFrom("");
  // With the built-in sheet hidden, the files just written are the only other source in reach, so
  // a load that succeeds would have read them.
  headless::HideResource("BITMAP", "MAINMENU_BMP");
  // The result is kept and checked after the folder is restored; an ASSERT failing here would
  // leave later tests running in the temporary folder.
  const bool loaded = SetResolution(1);
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(gDisplay.sheets[SheetMainMenu], nullptr);
}

}  // namespace
