// Loading and saving the three persisted values through the settings store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "platform/headless/headless.h"
#include "sim.h"

namespace {

// The bytes are the characters alone, with no closing zero, so "90" gives two bytes and serves as
// a speed that is too short.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

struct Value {
  std::string name;
  std::vector<uint8_t> data;
};

TEST(LoadSettings, ValidatesEveryValueAsItIsRead) {
  // The last three columns are what the globals must hold after the load. A value that is absent,
  // malformed or out of range gives its default: 1, 100 or 0. The speeds 059 and 131 lie just
  // outside the accepted range and both end as 100, while 060 is kept.
  const struct {
    const char* what;
    // Separate from the values, so that a missing key and a key with nothing in it are two cases.
    bool keyExists;
    std::vector<Value> values;
    int32_t resolution, speed, clev;
  } cases[] = {
      {"no key", false, {}, 1, 100, 0},
      {"an empty key", true, {}, 1, 100, 0},
      {"all three", true, {{"resolution", {2}}, {"speed", Bytes("115")}, {"clev", Bytes("012")}}, 2, 115, 12},
      {"640x480 for play", true, {{"resolution", {0}}}, 0, 100, 0},
      {"a resolution of 3", true, {{"resolution", {3}}}, 1, 100, 0},
      {"a resolution of 255", true, {{"resolution", {255}}}, 1, 100, 0},
      {"an empty resolution", true, {{"resolution", {}}}, 1, 100, 0},
      {"speed 063 is not a multiple of 5", true, {{"speed", Bytes("063")}}, 1, 63, 0},
      {"speed 060", true, {{"speed", Bytes("060")}}, 1, 60, 0},
      {"speed 059", true, {{"speed", Bytes("059")}}, 1, 100, 0},
      {"speed 131", true, {{"speed", Bytes("131")}}, 1, 100, 0},
      {"speed too short", true, {{"speed", Bytes("90")}}, 1, 100, 0},
      {"speed longer: its first bytes", true, {{"speed", Bytes("1205")}}, 1, 120, 0},
      {"speed not digits", true, {{"speed", Bytes("1x0")}}, 1, 100, 0},
      {"clev 030", true, {{"clev", Bytes("030")}}, 1, 100, 30},
      {"clev 031", true, {{"clev", Bytes("031")}}, 1, 100, 0},
      {"clev 000", true, {{"clev", Bytes("000")}}, 1, 100, 0},
      {"clev 001", true, {{"clev", Bytes("001")}}, 1, 100, 1},
      {"clev short", true, {{"clev", Bytes("3")}}, 1, 100, 0},
      {"names are case-sensitive", true, {{"Speed", Bytes("120")}, {"CLEV", Bytes("010")}}, 1, 100, 0},
      {"other values are passed over", true, {{"volume", Bytes("999")}, {"speed", Bytes("070")}}, 1, 70, 0},
      {"values after an unknown one still count",
       true,
       {{"speed", Bytes("070")}, {"speed2", {}}, {"clev", Bytes("005")}},
       1,
       70,
       5},
  };
  for (const auto& c : cases) {
    ResetSimWorld();
    // These two start as the opposite of what the load must leave, so the last two checks below
    // fail if LoadSettings does not write them.
    gMenu.firstEntry = false;
    gMenu.menuResolution = 0;
    if (c.keyExists) headless::CreateEmptyStoreKey();
    for (const Value& v : c.values) headless::SetStoredValue(v.name, v.data);
    LoadSettings();
    EXPECT_EQ(gMenu.gameResolution, c.resolution) << c.what;
    EXPECT_EQ(gMenu.speedPercent, c.speed) << c.what;
    EXPECT_EQ(gGame.levelReached, c.clev) << c.what;
    // The factor follows the percentage that was accepted, not the stored text: 100 gives 0.42 and
    // 63 gives 0.2646, but a stored 131 falls back to 100 and so gives 0.42 again.
    EXPECT_FLOAT_EQ(gSpeedFactor, c.speed * 0.42f / 100) << c.what;
    EXPECT_EQ(gMenu.menuResolution, 1) << c.what;
    EXPECT_TRUE(gMenu.firstEntry) << c.what;
  }
}

TEST(LoadSettings, ReadsTheGamesOwnKey) {
  ResetSimWorld();
  headless::CreateEmptyStoreKey();
  LoadSettings();
  EXPECT_EQ(headless::StoreKeyPath(), "Software\\Korvane\\Gravelorn1.2");
}

TEST(SaveSettings, WritesTheThreeValuesAndLoadsThemBack) {
  // Speed and level are stored as three digits padded with zeros, so 60 becomes "060". The load
  // refuses shorter text, so without the padding a saved 60 would come back as 100.
  const struct {
    int32_t resolution, speed, clev;
    const char *speedText, *clevText;
  } cases[] = {{0, 60, 0, "060", "000"}, {2, 130, 29, "130", "029"}, {1, 63, 30, "063", "030"}};
  for (const auto& c : cases) {
    ResetSimWorld();
    gMenu.gameResolution = c.resolution;
    gMenu.speedPercent = c.speed;
    gGame.levelReached = c.clev;
    SaveSettings();
    std::vector<uint8_t> data;
    ASSERT_TRUE(headless::StoredValue("resolution", &data));
    // The resolution is one raw byte, not a digit. The braces build a vector with that single
    // element; parentheses would make a vector of that length.
    EXPECT_EQ(data, std::vector<uint8_t>{static_cast<uint8_t>(c.resolution)});
    ASSERT_TRUE(headless::StoredValue("speed", &data));
    EXPECT_EQ(data, Bytes(c.speedText));
    ASSERT_TRUE(headless::StoredValue("clev", &data));
    EXPECT_EQ(data, Bytes(c.clevText));
    // And back.
    gMenu.gameResolution = 7;
    gMenu.speedPercent = 7;
    gGame.levelReached = 7;
    // No case uses 7, so a field that the load leaves untouched fails the checks that follow.
    LoadSettings();
    EXPECT_EQ(gMenu.gameResolution, c.resolution);
    EXPECT_EQ(gMenu.speedPercent, c.speed);
    EXPECT_EQ(gGame.levelReached, c.clev);
  }
}

TEST(SaveSettings, AFailedSaveSaysWhyOnTheDebugChannelAndInAMessageBox) {
  // The trace column holds the exact store calls. When the key cannot be made, neither a flush nor
  // a close follows; when the flush fails, the key is still closed.
  const struct {
    const char* what;
    bool failCreate;
    const char* failFlush;
    const char* trace;
    const char* message;
  } cases[] = {
      {"no key can be made", true, "", "store-create", "no folder for them"},
      {"the flush fails", false, "No space left on device", "store-create store-flush store-close",
       "No space left on device"},
  };
  for (const auto& c : cases) {
    // The checks below compare a whole trace and exact counts, so the reset has to come before
    // each save, and before the failures are set.
    ResetSimWorld();
    headless::FailStoreCreate(c.failCreate);
    headless::FailStoreFlush(c.failFlush);
    SaveSettings();
    EXPECT_EQ(headless::Trace(), c.trace) << c.what;
    const std::string text = std::string("The settings could not be saved: ") + c.message;
    EXPECT_EQ(headless::MessageBoxCount(), 1) << c.what;
    EXPECT_EQ(headless::LastMessageBox(), "Gravelorn: " + text) << c.what;
    // This check has to stop the test when it fails, because the next line reads the first
    // element.
    ASSERT_EQ(headless::DebugLines().size(), 1u) << c.what;
    EXPECT_EQ(headless::DebugLines()[0], "gravelorn: " + text) << c.what;
  }
  // A save that works says nothing.
  ResetSimWorld();
  // This also relies on the reset to drop the flush failure that the last case set.
  SaveSettings();
  EXPECT_EQ(headless::MessageBoxCount(), 0);
  EXPECT_TRUE(headless::DebugLines().empty());
}

TEST(SaveSettings, FlushesBeforeClosing) {
  ResetSimWorld();
  SaveSettings();
  EXPECT_EQ(headless::Trace(), "store-create store-flush store-close");
}

}  // namespace
