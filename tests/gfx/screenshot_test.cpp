// The harness's screenshot: the front page, frame counter included, as a
// 24-bit BMP of the screen's size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gfx/bmp.h"
#include "platform/headless/headless.h"
#include "support/test_support.h"

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}

TEST(Screenshot, WritesTheScreenAsABmpOfItsSize) {
  char dir[] = "/tmp/gravelorn-shot-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string menu = std::string(dir) + "/menu.bmp", play = std::string(dir) + "/play.bmp";
  const SimResult r = RunSim("menu\nframe 20 3\nscreenshot " + menu + "\nresolution 0\nstart 1\nframe 20 30\n" +
                             "tap F9\nframe 20 3\nscreenshot " + play + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<uint8_t> a = ReadAll(menu), b = ReadAll(play);
  platform::BitmapView va, vb;
  ASSERT_TRUE(ParseBmp(a.data(), a.size(), &va));
  ASSERT_TRUE(ParseBmp(b.data(), b.size(), &vb));
  EXPECT_EQ(va.width, 800);
  EXPECT_EQ(va.height, 600);
  EXPECT_EQ(vb.width, 640);
  EXPECT_EQ(vb.height, 480);
  // The frame counter's white box at the top-left corner of the second.
  const uint8_t* corner = vb.firstRow;
  EXPECT_EQ(corner[0], 255);
  EXPECT_EQ(corner[1], 255);
  EXPECT_EQ(corner[2], 255);
  std::remove(menu.c_str());
  std::remove(play.c_str());
  rmdir(dir);
}

TEST(Screenshot, NeedsAScreenAndAPlaceToWrite) {
  SimResult r = RunSim("screenshot x.bmp\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "line 1: nothing on the screen yet\n");
  r = RunSim("menu\nscreenshot /nonexistent-folder/x.bmp\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "line 2: cannot write /nonexistent-folder/x.bmp: cannot create a file in /nonexistent-folder: No such file "
            "or directory\n");
  r = RunSim("menu\nscreenshot\n");
  EXPECT_EQ(r.err, "line 2: missing file\n");
}

}  // namespace

// A script draws nothing until a screenshot asks for a picture; it then plays
// itself again from the start, drawing, so the picture is the one a run that
// drew every frame shows, and what it prints does not change.
TEST(Screenshot, APictureTakenLateIsTheOneEveryFrameDrewTowards) {
  char dir[] = "/tmp/gravelorn-shot-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string early = std::string(dir) + "/early.bmp", late = std::string(dir) + "/late.bmp";
  const std::string play =
      "resolution 0\nstart 1\nframe 20 30\ntap F9\nkey RIGHT\nframe 20 200\nshow tank\ntap SPACE\nframe 16 50\n"
      "show pools\nrelease RIGHT\ntick 3\nshow sounds\n";
  // Drawn from the first frame on: a screenshot before any of it.
  const SimResult drawn = RunSim("menu\nscreenshot " + early + "\n" + play + "screenshot " + early + "\n");
  const std::vector<uint8_t> everyFrame = ReadAll(early);
  // Drawn only when the screenshot comes.
  const SimResult replayed = RunSim("menu\n" + play + "screenshot " + late + "\n");
  const std::vector<uint8_t> lastOnly = ReadAll(late);
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.out, drawn.out);
  EXPECT_FALSE(everyFrame.empty());
  EXPECT_TRUE(lastOnly == everyFrame) << "the late picture differs from the one drawn all along";
  std::remove(early.c_str());
  std::remove(late.c_str());
  rmdir(dir);
}

TEST(Screenshot, AScriptWithoutOneDrawsNothing) {
  RunSim("menu\nframe 20 10\nstart 1\nframe 20 40\ntap RETURN\nframe 20 40\n");
  EXPECT_EQ(headless::FlipCount(), 0) << "frames presented pictures nobody asked for";
  char dir[] = "/tmp/gravelorn-shot-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string shot = std::string(dir) + "/shot.bmp";
  const SimResult r = RunSim("menu\nframe 20 10\nscreenshot " + shot + "\nframe 20 10\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_GT(headless::FlipCount(), 10);
  std::remove(shot.c_str());
  rmdir(dir);
}
