// The sound bank on the headless mixer: the event table, the choice of
// buffer, pan and volume from the listener, the switches and the failures.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_mixer.h"
#include "platform/messages.h"
#include "sim.h"
#include "sound/mixer_gains.h"
#include "sound/sound_clip.h"

namespace {

void FreshBank() {
  ResetSimWorld();
  headless::ResetMixer();
  gSound.enabled = true;
  ASSERT_TRUE(SoundBankInit());
  ASSERT_TRUE(gSound.soundOn);
}

headless::BufferInfo Info(int clip, int buffer = 0) {
  headless::BufferInfo info{};
  EXPECT_TRUE(headless::DescribeBuffer(gSound.clips[clip]->buffers[buffer], &info)) << "clip " << clip;
  return info;
}

bool Playing(int clip) {
  for (int i = 0; i < gSound.clips[clip]->copies; ++i)
    if (Info(clip, i).playing) return true;
  return false;
}

}  // namespace

TEST(SoundBank, LoadsFifteenClipsWithTheirCopies) {
  FreshBank();
  const int copies[15] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 10, 10, 1, 30};
  for (int i = 0; i < 15; ++i) {
    ASSERT_NE(gSound.clips[i], nullptr) << i;
    EXPECT_EQ(gSound.clips[i]->copies, copies[i]) << i;
    EXPECT_FALSE(Info(i, 0).duplicate);
    for (int b = 1; b < copies[i]; ++b) EXPECT_TRUE(Info(i, b).duplicate) << i << "/" << b;
  }
  EXPECT_EQ(headless::LiveBuffers(), 11 + 10 + 10 + 1 + 30);
  EXPECT_EQ(Info(14).format.bitsPerSample, 16);
  EXPECT_EQ(Info(14).size, 12048u);
}

TEST(SoundBank, EventTable) {
  struct Case {
    SoundEvent event;
    int clip;
    bool looping;
  } cases[] = {
      {.event = SoundMenuClick, .clip = 0, .looping = false},
      {.event = SoundHelpPage, .clip = 1, .looping = false},
      {.event = SoundDialogButton, .clip = 2, .looping = false},
      {.event = SoundCountdown, .clip = 3, .looping = false},
      {.event = SoundPickUp, .clip = 4, .looping = false},
      {.event = SoundEngineIdle, .clip = 5, .looping = true},
      {.event = SoundEngineDrive, .clip = 6, .looping = true},
      {.event = SoundEnginePush, .clip = 7, .looping = true},
      {.event = SoundEngineDig, .clip = 8, .looping = true},
      {.event = SoundPause, .clip = 9, .looping = false},
      {.event = SoundStoneOnTank, .clip = 10, .looping = false},
      {.event = SoundStoneOnSoft, .clip = 11, .looping = false},
      {.event = SoundStoneOnHard, .clip = 12, .looping = false},
      {.event = SoundBombDown, .clip = 13, .looping = false},
      {.event = SoundBlast, .clip = 14, .looping = false},
  };
  for (const Case& c : cases) {
    FreshBank();
    PlaySoundEvent(c.event, 3, 3);
    for (int clip = 0; clip < 15; ++clip) EXPECT_EQ(Playing(clip), clip == c.clip) << "event " << c.event;
    EXPECT_EQ(Info(c.clip).looping, c.looping) << "event " << c.event;
  }
  FreshBank();
  PlaySoundEvent(static_cast<SoundEvent>(42), 3, 3);  // no such event
  for (int clip = 0; clip < 15; ++clip) EXPECT_FALSE(Playing(clip));
}

TEST(SoundBank, EngineLoopsReplaceEachOtherAndNeverRestart) {
  FreshBank();
  for (int i = 0; i < 5; ++i) PlaySoundEvent(SoundEngineDrive, 4, 5);
  EXPECT_EQ(Info(6).plays, 1);
  EXPECT_TRUE(Info(6).playing);
  PlaySoundEvent(SoundEngineDig, 4, 5);
  EXPECT_FALSE(Info(6).playing);
  EXPECT_TRUE(Info(8).playing);
  EXPECT_TRUE(Info(8).looping);
  PlaySoundEvent(SoundStopLoops, 0, 0);
  for (int clip = 5; clip <= 8; ++clip) EXPECT_FALSE(Info(clip).playing) << clip;
}

TEST(SoundBank, BufferChoiceByCopies) {
  // One copy: a request while it plays is dropped.
  FreshBank();
  PlaySoundEvent(SoundBombDown, 5, 5);
  PlaySoundEvent(SoundBombDown, 5, 5);
  EXPECT_EQ(Info(13).plays, 1);
  headless::AdvanceTick(1000);  // long past the clip's end
  PlaySoundEvent(SoundBombDown, 5, 5);
  EXPECT_EQ(Info(13).plays, 2);

  // Ten and thirty copies: each request takes the next free buffer; once all
  // play, the buffer after the last one used is cut and restarted.
  struct Case {
    SoundEvent event;
    int copies;
  } cases[] = {{.event = SoundStoneOnSoft, .copies = 10},
               {.event = SoundStoneOnHard, .copies = 10},
               {.event = SoundBlast, .copies = 30}};
  for (const Case& c : cases) {
    FreshBank();
    for (int i = 0; i < c.copies; ++i) PlaySoundEvent(c.event, 5, 5);
    for (int b = 0; b < c.copies; ++b) EXPECT_EQ(Info(c.event, b).plays, 1) << c.event << "/" << b;
    PlaySoundEvent(c.event, 5, 5);
    EXPECT_EQ(Info(c.event, 0).plays, 2) << c.event;
    PlaySoundEvent(c.event, 5, 5);
    EXPECT_EQ(Info(c.event, 1).plays, 2) << c.event;
    EXPECT_EQ(gSound.clips[c.event]->current, 1);
  }
}

TEST(SoundBank, PanAndVolumeFromTheListener) {
  struct Case {
    int x, y, pan, volume;
  } cases[] = {{8, 6, 0, 0}, {13, 6, 200, -40}, {11, 10, 120, -40}, {2, 6, -240, -48}};
  for (const Case& c : cases) {
    FreshBank();
    gSound.listenerX = 320;
    gSound.listenerY = 240;
    PlaySoundEvent(SoundBlast, c.x, c.y);
    EXPECT_EQ(Info(14).pan, c.pan) << c.x << "," << c.y;
    EXPECT_EQ(Info(14).volume, c.volume) << c.x << "," << c.y;
  }
  // An event without a position reuses the last one's values.
  FreshBank();
  gSound.listenerX = 320;
  gSound.listenerY = 240;
  PlaySoundEvent(SoundBlast, 12, 7);
  PlaySoundEvent(SoundBlast, 0, 0);
  EXPECT_EQ(Info(14, 1).pan, 160);
  EXPECT_EQ(Info(14, 1).volume, Info(14, 0).volume);
}

TEST(SoundBank, GainsFromHundredthsOfADecibel) {
  struct Case {
    int volume, pan;
    double left, right;
  } cases[] = {{0, 0, 1.0, 1.0},
               {-600, 0, 0.5012, 0.5012},
               {0, 600, 0.5012, 1.0},
               {0, -2000, 1.0, 0.1},
               {-2000, -1000, 0.1, 0.0316},
               {-10000, 0, 0.0, 0.0},
               {-9000, 1000, 0.0, 3.16e-5},
               {0, 10000, 0.0, 1.0},
               {500, 0, 1.0, 1.0}};
  for (const Case& c : cases) {
    const SideGains g = GainsFor(c.volume, c.pan);
    EXPECT_NEAR(g.left, c.left, c.left * 1e-3 + 1e-9) << c.volume << " " << c.pan;
    EXPECT_NEAR(g.right, c.right, c.right * 1e-3 + 1e-9) << c.volume << " " << c.pan;
  }
}

TEST(SoundBank, SwitchesGateEverything) {
  // The S key: loops stop first, then sound is off; on again, the next engine
  // event starts its loop from the beginning.
  FreshBank();
  gApp.inGame = false;
  PlaySoundEvent(SoundEngineIdle, 4, 5);
  MainWindowProc(Message{MessageKind::KeyDown, 'S'});
  EXPECT_FALSE(gSound.soundOn);
  EXPECT_FALSE(Info(5).playing);
  PlaySoundEvent(SoundEngineIdle, 4, 5);
  EXPECT_EQ(Info(5).plays, 1);
  MainWindowProc(Message{MessageKind::KeyDown, 'S'});
  EXPECT_TRUE(gSound.soundOn);
  PlaySoundEvent(SoundEngineIdle, 4, 5);
  EXPECT_EQ(Info(5).plays, 2);

  // The letter N: the bank never opens the mixer; S only flips the flag.
  ResetSimWorld();
  headless::ResetMixer();
  gSound.enabled = false;
  gSound.soundOn = false;  // as constructed, before start-up
  EXPECT_FALSE(SoundBankInit());
  EXPECT_EQ(headless::LiveBuffers(), 0);
  MainWindowProc(Message{MessageKind::KeyDown, 'S'});
  EXPECT_TRUE(gSound.soundOn);
  PlaySoundEvent(SoundMenuClick, 0, 0);  // nothing to play and nothing breaks
  EXPECT_EQ(headless::LiveBuffers(), 0);
}

TEST(SoundBank, FailuresLeaveTheGameSilent) {
  // No device: silent, nothing shown.
  ResetSimWorld();
  headless::ResetMixer();
  headless::FailMixer(true, false);
  gSound.enabled = true;
  gSound.soundOn = false;  // as constructed, before start-up
  EXPECT_TRUE(SoundBankInit());
  EXPECT_FALSE(gSound.soundOn);
  EXPECT_EQ(headless::MessageBoxCount(), 0);

  // The device refuses to be shared: the message, and sound is off for the run.
  ResetSimWorld();
  headless::ResetMixer();
  headless::FailMixer(false, true);
  gSound.enabled = true;
  EXPECT_FALSE(SoundBankInit());
  EXPECT_FALSE(gSound.enabled);
  EXPECT_FALSE(gSound.soundOn);
  EXPECT_EQ(headless::LastMessageBox(), "error: Can't init DirectSound!");

  // Duplicates refused: the copies are made as buffers of their own.
  ResetSimWorld();
  headless::ResetMixer();
  headless::FailDuplicates(true);
  gSound.enabled = true;
  ASSERT_TRUE(SoundBankInit());
  EXPECT_FALSE(Info(14, 29).duplicate);
  EXPECT_EQ(Info(14, 29).checksum, Info(14, 0).checksum);
}

TEST(SoundBank, LostBuffersAreRestoredAndRefilled) {
  FreshBank();
  const uint32_t sum = Info(12).checksum;
  headless::LoseSoundBuffers();
  PlaySoundEvent(SoundStoneOnHard, 5, 5);
  EXPECT_TRUE(Info(12).playing);
  EXPECT_FALSE(Info(12).lost);
  EXPECT_EQ(Info(12).fills, 2);
  EXPECT_EQ(Info(12).checksum, sum);
}
