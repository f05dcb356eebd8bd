// What players expect around the keys: a gamepad that plays exactly like the
// keyboard, the master volume with its note, and full screen kept for the
// next run.
#include "platform/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/entry.h"
#include "app/globals.h"
#include "gfx/screen_note.h"
#include "gfx/synthetic_sheets.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_mixer.h"
#include "platform/messages.h"
#include "sim.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

void StartLevel(int level) {
  ResetSimWorld();
  synthetic::InstallSheets();
  synthetic::InstallBoards();
  EnterMenu();
  gApp.inGame = true;
  gGame.StartGame(level);
}

// One input of a run, by keyboard or by gamepad.
struct Input {
  int frames;  // 20 ms frames to run before it
  Control control;
  bool down;
};

int32_t KeyFor(Control c) {
  switch (c) {
    case Control::Left: return VkLeft;
    case Control::Up: return VkUp;
    case Control::Right: return VkRight;
    case Control::Down: return VkDown;
    case Control::Bomb: return VkSpace;
    case Control::Turn: return VkShift;
    case Control::SelfDestruct: return 'T';
    case Control::Pause: return VkPause;
    case Control::Menu: return VkEscape;
    default: return 0;
  }
}

// The world after the run, as the harness prints it.
std::string Play(const std::vector<Input>& inputs, bool pad) {
  StartLevel(1);
  std::string trace;
  for (const Input& in : inputs) {
    for (int i = 0; i < in.frames; ++i) RunSimFrame(20);
    const Message m =
        pad ? Message{in.down ? MessageKind::ControlDown : MessageKind::ControlUp, static_cast<int32_t>(in.control)}
            : Message{in.down ? MessageKind::KeyDown : MessageKind::KeyUp, KeyFor(in.control)};
    MainWindowProc(m);
    trace += "tank " + std::to_string(gTank.cellX) + "," + std::to_string(gTank.cellY) + " dir " +
             std::to_string(gTank.direction) + " bombs " + std::to_string(gTank.bombs) + " alive " +
             std::to_string(gTank.alive) + " paused " + std::to_string(gControls.paused) + " ingame " +
             std::to_string(gApp.inGame) + "\n";
  }
  return trace;
}

TEST(Gamepad, PlaysExactlyAsTheKeyboardDoes) {
  const std::vector<Input> run = {
      {30, Control::Bomb, true},  // the first press ends the wait at the level's start
      {1, Control::Bomb, false},          {2, Control::Right, true},
      {20, Control::Right, false},        {1, Control::Down, true},
      {15, Control::Down, false},         {1, Control::Turn, true},
      {1, Control::Left, true},           {6, Control::Left, false},
      {1, Control::Turn, false},          {1, Control::Bomb, true},
      {1, Control::Bomb, false},          {10, Control::Pause, true},
      {1, Control::Pause, false},         {10, Control::Pause, true},
      {1, Control::Pause, false},         {5, Control::Up, true},
      {12, Control::Up, false},           {3, Control::SelfDestruct, true},
      {10, Control::SelfDestruct, false}, {40, Control::Menu, true},
      {1, Control::Menu, false},
  };
  const std::string keys = Play(run, false);
  EXPECT_EQ(Play(run, true), keys);
  // The run did something: the tank went somewhere and left play at the end.
  EXPECT_NE(keys.find("paused 1"), std::string::npos) << keys;
  EXPECT_NE(keys.find("ingame 0"), std::string::npos) << keys;
  // ... and a run that differs by one input is told apart.
  std::vector<Input> other = run;
  other[2].control = Control::Left;
  other[3].control = Control::Left;
  EXPECT_NE(Play(other, true), keys);
}

TEST(Gamepad, TheShouldersSetTheVolumeInTheMenuAndTurnInPlay) {
  StartLevel(1);
  MainWindowProc(Message{MessageKind::ControlDown, static_cast<int32_t>(Control::VolumeDown)});
  EXPECT_EQ(gSound.masterVolume, 100);  // in play: only Control::Turn, which comes with it, does something
  EnterMenu();
  MainWindowProc(Message{MessageKind::ControlDown, static_cast<int32_t>(Control::VolumeDown)});
  MainWindowProc(Message{MessageKind::ControlDown, static_cast<int32_t>(Control::VolumeDown)});
  EXPECT_EQ(gSound.masterVolume, 80);
  MainWindowProc(Message{MessageKind::ControlDown, static_cast<int32_t>(Control::VolumeUp)});
  EXPECT_EQ(gSound.masterVolume, 90);
}

TEST(MasterVolume, StepsOfTenWithinNoughtAndAHundredAndReachesTheMixer) {
  ResetSimWorld();
  headless::ResetMixer();
  ASSERT_TRUE(SoundBankInit());
  EXPECT_EQ(headless::MasterAttenuationSet(), 0);
  const struct {
    int32_t key;
    int32_t volume, attenuation;
  } steps[] = {
      {VkMinus, 90, -183},  {VkSubtract, 80, -388}, {VkMinus, 70, -620},  {VkMinus, 60, -887},  {VkMinus, 50, -1204},
      {VkMinus, 40, -1592}, {VkMinus, 30, -2092},   {VkMinus, 20, -2796}, {VkMinus, 10, -4000}, {VkMinus, 0, -10000},
      {VkMinus, 0, -10000}, {VkEquals, 10, -4000},  {VkAdd, 20, -2796},
  };
  for (const auto& s : steps) {
    MainWindowProc(Message{MessageKind::KeyDown, s.key});
    MainWindowProc(Message{MessageKind::KeyUp, s.key});
    EXPECT_EQ(gSound.masterVolume, s.volume);
    EXPECT_EQ(headless::MasterAttenuationSet(), s.attenuation) << s.volume;
  }
  for (int i = 0; i < 12; ++i) MainWindowProc(Message{MessageKind::KeyDown, VkEquals});
  EXPECT_EQ(gSound.masterVolume, 100);
  EXPECT_EQ(headless::MasterAttenuationSet(), 0);
}

TEST(MasterVolume, IsKeptInTheSettings) {
  const struct {
    const char* what;
    std::vector<uint8_t> stored;
    bool given;
    int32_t volume;
    bool told;
  } cases[] = {
      {"none", {}, false, 100, false},
      {"070", Bytes("070"), true, 70, false},
      {"000", Bytes("000"), true, 0, false},
      {"100", Bytes("100"), true, 100, false},
      {"101", Bytes("101"), true, 100, true},
      {"two digits", Bytes("50"), true, 100, true},
      {"not digits", Bytes("5x0"), true, 100, true},
      {"four digits", Bytes("0500"), true, 100, true},
  };
  for (const auto& c : cases) {
    ResetSimWorld();
    headless::CreateEmptyStoreKey();
    if (c.given) headless::SetStoredValue("volume", c.stored);
    LoadSettings();
    EXPECT_EQ(gSound.masterVolume, c.volume) << c.what;
    bool told = false;
    for (const std::string& l : headless::DebugLines())
      told = told || l.find("\"volume\" is ignored") != std::string::npos;
    EXPECT_EQ(told, c.told) << c.what;
    SaveSettings();
    std::vector<uint8_t> saved;
    ASSERT_TRUE(headless::StoredValue("volume", &saved));
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", c.volume);
    EXPECT_EQ(saved, Bytes(digits)) << c.what;
  }
}

size_t NoteBlits() {
  size_t n = 0;
  for (size_t i = 0; i < headless::BlitLogSize(); ++i) n += headless::BlitLogEntry(i).src == gDisplay.noteGlyphs;
  return n;
}

TEST(ScreenNote, SaysWhatSAndTheVolumeKeysDidForASecond) {
  StartLevel(1);
  char text[16];
  gSound.soundOn = true;
  MainWindowProc(Message{MessageKind::KeyDown, 'S'});
  EXPECT_STREQ(NoteText(gNote, text, sizeof text), "SOUND OFF");
  MainWindowProc(Message{MessageKind::KeyDown, 'S'});
  EXPECT_STREQ(NoteText(gNote, text, sizeof text), "SOUND ON");
  MainWindowProc(Message{MessageKind::KeyDown, VkMinus});
  EXPECT_STREQ(NoteText(gNote, text, sizeof text), "VOLUME 90");
  // Seen in the frames of the next second, and gone after it.
  ASSERT_NE(gDisplay.noteGlyphs, nullptr);
  int shown = 0;
  for (int i = 0; i < 60; ++i) {
    headless::StartBlitLog();
    RunSimFrame(20);
    headless::StopBlitLog();
    if (NoteBlits() > 0)
      shown += 1;
    else
      break;
  }
  EXPECT_EQ(shown, 49);  // the frames up to 980 ms after the key; the one at 1000 ms no more
}

// The note never touches the banner or the waits for a key: a level start
// with S pressed goes exactly as one with a key that does nothing.
TEST(ScreenNote, ChangesNoBannerRule) {
  auto run = [](int32_t key) {
    StartLevel(3);
    std::string trace;
    for (int i = 0; i < 80; ++i) {
      if (i == 10 || i == 30) MainWindowProc(Message{MessageKind::KeyDown, key});
      RunSimFrame(20);
      trace += std::to_string(gBanner.id) + " " + std::to_string(gBanner.shownMs) + " " + std::to_string(gBanner.x) +
               "," + std::to_string(gBanner.y) + " " + std::to_string(gControls.paused) + "\n";
    }
    return trace;
  };
  const std::string quiet = run('X');
  EXPECT_EQ(run('S'), quiet);
  EXPECT_EQ(run(VkEquals), quiet);
  EXPECT_NE(quiet.find(" 0\n"), std::string::npos);  // the second press did start the level
}

TEST(FullScreen, TheChoiceIsKeptAndALetterDecidesOneRun) {
  ResetSimWorld();
  headless::CreateEmptyStoreKey();
  LoadSettings();
  EXPECT_FALSE(gApp.preferWindow);  // full screen unless chosen otherwise
  MainWindowProc(Message{MessageKind::WindowMode, 0});
  EXPECT_TRUE(gApp.preferWindow);
  SaveSettings();
  std::vector<uint8_t> v;
  ASSERT_TRUE(headless::StoredValue("fullscreen", &v));
  EXPECT_EQ(v, std::vector<uint8_t>{0});
  MainWindowProc(Message{MessageKind::WindowMode, 1});
  SaveSettings();
  ASSERT_TRUE(headless::StoredValue("fullscreen", &v));
  EXPECT_EQ(v, std::vector<uint8_t>{1});
  // A damaged value is told and gives full screen.
  ResetSimWorld();
  headless::SetStoredValue("fullscreen", {7});
  LoadSettings();
  EXPECT_FALSE(gApp.preferWindow);
  EXPECT_FALSE(headless::DebugLines().empty());

  const char* none[] = {"gravelorn"};
  const char* one[] = {"gravelorn", "w"};
  const char* two[] = {"gravelorn", "wW"};
  EXPECT_FALSE(ParseCommandLine(1, none).windowLetter);
  EXPECT_TRUE(ParseCommandLine(2, one).windowLetter);
  EXPECT_TRUE(ParseCommandLine(2, one).windowed);
  EXPECT_TRUE(ParseCommandLine(2, two).windowLetter);
  EXPECT_FALSE(ParseCommandLine(2, two).windowed);
}

}  // namespace
