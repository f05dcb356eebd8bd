// Level start, the level clock, the 500 ms rule and every outcome, played
// through the harness.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/globals.h"
#include "game/frame.h"
#include "game/game_control.h"
#include "platform/messages.h"
#include "sim.h"
#include "support/test_support.h"

namespace {

// A purple mutant boxed in under a stone that drops on it in the first step:
// the level is won right away. The tank waits at (2, 2).
std::string QuickWin(int level) {
  return BoardScript(level, 5, {{2, 2, 0}, {10, 3, 15}, {10, 4, 6}, {10, 5, 2}, {9, 5, 3}, {11, 5, 3}, {10, 6, 3}});
}

// A board whose only mutant is far away and walled in, for losing and timing.
std::string Idle(int level) { return BoardScript(level, 5, {{2, 2, 0}, {20, 20, 2}}); }

const char* kBegin = "frame 20 26\ntap SPACE\nframe 20\n";

}  // namespace

TEST(TimeLimit, DependsOnLevelAndSpeed) {
  struct Case {
    int level, speed, limit;
  } cases[] = {{1, 100, 2394}, {1, 60, 3990}, {1, 130, 1841}, {15, 100, 590}, {2, 100, 2053}, {30, 100, 1263}};
  for (const Case& c : cases)
    EXPECT_EQ(GameControl::TimeLimitFor(c.level, c.speed), c.limit) << "level " << c.level << " at " << c.speed;
}

TEST(StartLevel, SuppliesByLevel) {
  struct Case {
    int level, fuel, bombs;
  } cases[] = {{1, 500, 10}, {2, 500, 10}, {3, 500, 10}, {4, 500, 8}, {20, 600, 8}, {21, 600, 8}, {22, 500, 8}};
  for (const Case& c : cases) {
    SimResult r = RunSim(Idle(c.level) + "start " + std::to_string(c.level) + "\nshow tank\nshow game\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Field(r.out, "tank", "fuel"), c.fuel) << "level " << c.level;
    EXPECT_EQ(Field(r.out, "tank", "bombs"), c.bombs) << "level " << c.level;
    EXPECT_EQ(Field(r.out, "game", "lives"), 5);
    EXPECT_EQ(Field(r.out, "game", "banner"), 7);
    EXPECT_EQ(Field(r.out, "game", "paused"), 1);
    EXPECT_EQ(Field(r.out, "game", "waiting"), 1);
  }
}

TEST(LevelIntro, KeyAcceptedOnlyAfter500ms) {
  struct Case {
    int framesBeforeKey;
    int paused;
  } cases[] = {{15, 1}, {25, 1}, {26, 0}, {30, 0}};  // 300 ms, exactly 500 ms, 520 ms, 600 ms
  for (const Case& c : cases) {
    SimResult r = RunSim(Idle(2) + "start 2\nframe 20 " + std::to_string(c.framesBeforeKey) +
                         "\ntap LEFT\nframe 20\nshow game\nshow tank\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Field(r.out, "game", "paused"), c.paused) << c.framesBeforeKey << " frames";
    // The key that starts play is not also a move.
    EXPECT_EQ(Field(r.out, "tank", "x"), 2);
  }
}

TEST(LevelClock, StandsStillDuringIntroAndRunsAfter) {
  SimResult r = RunSim(Idle(2) + "start 2\nframe 20 100\nshow game\n" + kBegin + "frame 20 49\nshow game\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Field(r.out.substr(0, r.out.find('\n') + 1), "game", "time"), 2053);
  // 50 frames of 20 ms have been charged; the shown value lags one frame.
  EXPECT_EQ(Field(r.out, "game", "time"), 2053 - 9);
}

TEST(LevelClock, CountdownTicksEachSecondThenOutOfTime) {
  // Level 15 at 130 %: 444 * 1.33 = 590, * 100 / 130 = 453 tenths.
  SimResult r =
      RunSim(Idle(15) + "speed 130\nstart 15\n" + kBegin + "show sounds\nframe 20 2400\nshow game\nshow sounds\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Count(r.out, Sound(SoundCountdown, 0, 0)), 11);  // 10.0 s down to 0.0 s
  EXPECT_EQ(Field(r.out, "game", "banner"), 3);              // OUT OF TIME
  EXPECT_EQ(Field(r.out, "game", "lives"), 4);
}

TEST(LevelClock, OutOfTimeOnLastTankIsGameOver) {
  std::string s = Idle(15) + "speed 130\nstart 15\n";
  // Lose four tanks by self-destruct first.
  for (int i = 0; i < 4; ++i) s += std::string(kBegin) + "key T\ntick\nrelease T\nframe 20 30\ntap LEFT\ntick\n";
  s += std::string(kBegin) + "show game\nframe 20 2400\nshow game\n";
  SimResult r = RunSim(s);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Field(r.out, "game", "lives"), 0);
  EXPECT_EQ(Field(r.out, "game", "banner"), 4);  // GAME OVER!
}

TEST(Losses, SelfDestructThenRestartThenGameOverToMenu) {
  std::string s = Idle(4) + "start 4\n" + kBegin + "key T\ntick\nrelease T\nshow game\nshow tank\n";
  // The key in the first 500 ms of DROID TERMINATED is swallowed.
  s += "frame 20 5\ntap LEFT\ntick\nshow game\nframe 20 30\ntap LEFT\ntick\nshow game\nshow tank\n";
  SimResult r = RunSim(s);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string first = r.out.substr(0, r.out.find("tank"));
  EXPECT_EQ(Field(first, "game", "banner"), 1);
  EXPECT_EQ(Field(first, "game", "lives"), 4);
  EXPECT_EQ(Field(r.out, "game", "banner"), 7);  // the level intro again
  EXPECT_EQ(Field(r.out, "tank", "alive"), 1);
  EXPECT_EQ(Field(r.out, "tank", "bombs"), 8);

  std::string over = Idle(4) + "start 4\n";
  for (int i = 0; i < 5; ++i) {
    over += std::string(kBegin) + "key T\ntick\nrelease T\n";
    if (i < 4) over += "frame 20 30\ntap LEFT\ntick\n";
  }
  over += "show game\nframe 20 30\ntap LEFT\ntick\nshow game\n";
  r = RunSim(over);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Field(r.out.substr(0, r.out.find('\n') + 1), "game", "banner"), 4);
  EXPECT_EQ(Field(r.out, "game", "ingame"), 0);
}

TEST(Outcome, LevelWonThenNextLevelRaisesReached) {
  SimResult r =
      RunSim(QuickWin(3) + Idle(4) + "start 3\n" + kBegin + "step\nshow game\nframe 20 10\ntap LEFT\nframe 20\n" +
             "show game\nframe 20 20\ntap LEFT\nframe 20\nshow game\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string won, early, next;
  std::getline(lines, won);
  std::getline(lines, early);
  std::getline(lines, next);
  EXPECT_EQ(Field(won, "game", "won"), 1);
  EXPECT_EQ(Field(won, "game", "banner"), 2);
  EXPECT_EQ(Field(early, "game", "level"), 3);  // 200 ms: too early
  EXPECT_EQ(Field(next, "game", "level"), 4);
  EXPECT_EQ(Field(next, "game", "reached"), 3);
  EXPECT_EQ(Field(next, "game", "won"), 0);
}

TEST(Outcome, CompletingLevel30ShowsGameCompleteAndKeepsReached) {
  SimResult r =
      RunSim(QuickWin(30) + "reached 12\nstart 30\n" + kBegin +
             "step\nframe 20 30\ntap DOWN\nframe 20\nshow game\nframe 20 30\ntap SPACE\nframe 20\nshow game\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Field(r.out, "game", "banner"), 8);
  EXPECT_EQ(Field(r.out, "game", "won"), 1);
  EXPECT_EQ(Field(r.out, "game", "reached"), 12);
  EXPECT_EQ(Field(r.out, "game", "level"), 32);  // each further key comes back to the same message
}

TEST(WaitForKey, APressInTheFirst500msCountsForNothing) {
  // A key pressed 300 ms into a message is swallowed, even when it is a
  // direction whose latch would otherwise outlive the wait.
  struct Case {
    const char* name;
    std::string script;
    const char* prefix;
    const char* key;
    int want;
  } cases[] = {
      {"level won: a direction at 300 ms does not lead on at 520 ms",
       QuickWin(3) + Idle(4) + "start 3\n" + kBegin + "step\nframe 20 15\ntap RIGHT\nframe 20 35\nshow game\n", "game",
       "level", 3},
      {"level won: a new press after 500 ms leads on",
       QuickWin(3) + Idle(4) + "start 3\n" + kBegin +
           "step\nframe 20 15\ntap RIGHT\nframe 20 35\ntap RIGHT\nframe 20\nshow game\n",
       "game", "level", 4},
      {"level intro: a direction at 300 ms does not move the tank once play starts",
       Idle(4) + "start 4\nframe 20 15\ntap RIGHT\nframe 20 15\ntap SPACE\nframe 20\nstep\nshow tank\n", "tank", "x",
       2},
      {"game complete: one press raises the level once",
       QuickWin(30) + "start 30\n" + kBegin + "step\nframe 20 30\ntap DOWN\nframe 20 200\nshow game\n", "game", "level",
       31},
  };
  for (const Case& c : cases) {
    SimResult r = RunSim(c.script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Field(r.out, c.prefix, c.key), c.want) << c.name << "\n" << r.out;
  }
}

TEST(WaitForKey, AutoRepeatIsNoNewPress) {
  // Holding a key through ENEMIES DESTROYED: its repeats say it is still down,
  // but only a new press leads to the next level.
  std::istringstream script(QuickWin(3) + Idle(4) + "start 3\n" + kBegin + "key RIGHT\nstep\nframe 20 40\n");
  std::ostringstream out, err;
  ASSERT_EQ(RunSimScript(script, out, err, ""), 0) << err.str();  // the world stays as the script left it
  ASSERT_TRUE(gGame.levelWon);
  for (int i = 0; i < 10; ++i) {
    MainWindowProc(Message{MessageKind::KeyDown, VkRight, true});
    RunSimFrame(20);
  }
  EXPECT_EQ(gGame.level, 3);
  EXPECT_TRUE(gControls.rightHeld);
  MainWindowProc(Message{MessageKind::KeyUp, VkRight});
  MainWindowProc(Message{MessageKind::KeyDown, VkRight});
  RunSimFrame(20);
  EXPECT_EQ(gGame.level, 4);
}

TEST(Menu, AQuickTapBetweenTwoFramesIsSeen) {
  // Key-down and key-up of 1 both arrive before the next frame: START all the same.
  SimResult r = RunSim("menu\nframe 20\ntap 1\nframe 20\nshow game\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Field(r.out, "game", "ingame"), 1);
  // Held and released across frames, it is released as usual.
  ResetSimWorld();
  MainWindowProc(Message{MessageKind::KeyDown, VkLeft});
  MainWindowProc(Message{MessageKind::KeyUp, VkLeft});
  EXPECT_TRUE(gControls.leftHeld);  // not seen yet
  SeeControls(gControls);
  EXPECT_FALSE(gControls.leftHeld);
  MainWindowProc(Message{MessageKind::KeyDown, VkLeft});
  SeeControls(gControls);
  MainWindowProc(Message{MessageKind::KeyUp, VkLeft});
  EXPECT_FALSE(gControls.leftHeld);  // seen, so the release is immediate
}

TEST(Pause, PauseKeyResumesAtOnceOtherKeysWait) {
  SimResult r =
      RunSim(Idle(4) + "start 4\n" + kBegin + "frame 20 10\ntap PAUSE\nshow game\nframe 20 5\ntap LEFT\n" +
             "frame 20\nshow game\nframe 20 30\ntap LEFT\nframe 20\nshow game\ntap PAUSE\nframe 20\ntap PAUSE\n" +
             "show game\nshow sounds\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string paused, swallowed, resumed, toggled;
  std::getline(lines, paused);
  std::getline(lines, swallowed);
  std::getline(lines, resumed);
  std::getline(lines, toggled);
  EXPECT_EQ(Field(paused, "game", "banner"), 5);
  EXPECT_EQ(Field(paused, "game", "paused"), 1);
  EXPECT_EQ(Field(swallowed, "game", "paused"), 1);
  EXPECT_EQ(Field(resumed, "game", "paused"), 0);
  EXPECT_EQ(Field(toggled, "game", "paused"), 0);
  EXPECT_NE(r.out.find(Sound(SoundPause, 0, 0) + Sound(SoundStopLoops, 0, 0)), std::string::npos);
}

TEST(Pause, NoEffectInMenuOrWhileTankIsLost) {
  SimResult r = RunSim(Idle(4) + "menu\ntap PAUSE\nshow game\nstart 4\n" + kBegin +
                       "key T\ntick\nrelease T\ntap PAUSE\nshow game\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Field(r.out.substr(0, r.out.find('\n') + 1), "game", "paused"), 0);
  EXPECT_EQ(Field(r.out, "game", "paused"), 0);
  EXPECT_EQ(Field(r.out, "game", "banner"), 1);
}

TEST(Activation, SwitchingAwayPausesAndStopsFrames) {
  SimResult r = RunSim(Idle(4) + "start 4\n" + kBegin +
                       "show game\nactivate 0\nframe 20 100\nshow game\nactivate 1\nshow game\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string running, away, back;
  std::getline(lines, running);
  std::getline(lines, away);
  std::getline(lines, back);
  EXPECT_EQ(Field(away, "game", "paused"), 1);
  EXPECT_EQ(Field(away, "game", "banner"), 5);
  EXPECT_EQ(Field(away, "game", "time"), Field(running, "game", "time"));  // no frame ran
  EXPECT_EQ(Field(away, "game", "shown"), 0);
  EXPECT_EQ(Field(back, "game", "paused"), 1);
}

TEST(Escape, LeavesPlayAtOnceAndKeepsPaused) {
  SimResult r = RunSim(Idle(4) + "start 4\n" + kBegin + "tap PAUSE\ntap ESCAPE\nshow game\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Field(r.out, "game", "ingame"), 0);
  EXPECT_EQ(Field(r.out, "game", "paused"), 1);
}

TEST(FrameTime, LongFramesCountAs20ms) {
  struct Case {
    int ms, charged;
  } cases[] = {{10, 10}, {90, 90}, {91, 20}, {5000, 20}};
  for (const Case& c : cases) {
    SimResult r = RunSim(Idle(4) + "start 4\n" + kBegin + "frame " + std::to_string(c.ms) + "\nshow frame\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Field(r.out, "frame", "ms"), c.charged) << c.ms;
  }
}

TEST(FrameTime, TheWorldAdvancesInWholeTwentyMillisecondFrames) {
  // Whatever the display's frame time, the movers slide the pixels of 20 ms
  // frames, and only once 20 ms of real time have gathered.
  struct Case {
    int speed, ms, frames, pixels, progress;
  } cases[] = {
      {100, 20, 1, 8, 8},  {60, 20, 1, 5, 5},    {130, 20, 1, 10, 10},  // one world frame each
      {100, 2, 9, 0, 0},   {100, 2, 10, 8, 8},                          // ten 2 ms frames make one
      {60, 3, 7, 5, 5},    {100, 10, 3, 8, 8},                          // 21 ms and 30 ms: one, 1 or 10 ms left
      {100, 16, 5, 8, 32}, {130, 90, 1, 10, 40},                        // 80 ms: four; 90 ms: four and 10 ms left
  };
  for (const Case& c : cases) {
    SimResult r = RunSim(Idle(4) + "speed " + std::to_string(c.speed) + "\nstart 4\n" + kBegin + "frame " +
                         std::to_string(c.ms) + " " + std::to_string(c.frames) + "\nshow frame\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string what = std::to_string(c.speed) + "% " + std::to_string(c.frames) + " x " + std::to_string(c.ms);
    EXPECT_EQ(Field(r.out, "frame", "progress"), c.progress) << what;
    if (c.progress > 0) {
      EXPECT_EQ(Field(r.out, "frame", "pixels"), c.pixels) << what;
    }
  }
}

namespace {

// Holds RIGHT on an open row for `wallMs` of real time in frames of `ms`, and
// returns how far the tank got in pixels, with the decision ticks run.
struct Drive {
  int pixels;
};

Drive HoldRight(int speed, int ms, int wallMs) {
  std::string script = BoardScript(4, 5, {{0, 12, 0}, {20, 2, 2}}) + "speed " + std::to_string(speed) +
                       "\nstart 4\nframe 20 26\ntap SPACE\nframe 20\nkey RIGHT\n";
  script += "frame " + std::to_string(ms) + " " + std::to_string(wallMs / ms) + "\nshow tank\nshow game\n";
  SimResult r = RunSim(script);
  EXPECT_EQ(r.status, 0) << r.err;
  return Drive{40 * Field(r.out, "tank", "x") + Field(r.out, "tank", "ox")};
}

}  // namespace

TEST(FrameTime, EveryRefreshRatePlaysTheSameGame) {
  // 2.4 s of holding a direction covers the same ground, within one world
  // frame, at every frame time from 2 to 90 ms and at every speed; the level
  // clock charges the same time.
  for (int speed : {60, 100, 130}) {
    const int wallMs = speed == 130 ? 2000 : 2400;  // at 130 % 2.4 s would reach the far wall
    const int reference = HoldRight(speed, 20, wallMs).pixels;
    EXPECT_GT(reference, 10 * 40);
    EXPECT_LT(reference, 24 * 40);  // never stopped by the wall, so the distance tells
    for (int ms : {2, 3, 5, 7, 10, 16, 33, 50, 90}) {
      const int got = HoldRight(speed, ms, wallMs).pixels;
      EXPECT_NEAR(got, reference, 20) << speed << "% at " << ms << " ms frames";
    }
  }
}

TEST(FrameTime, LevelClockAndBannerRunOnRealTime) {
  // 3 s of play in 7 ms frames charges 3 s, give or take the last 20 ms.
  SimResult r = RunSim(Idle(4) + "start 4\n" + kBegin + "show game\nframe 7 428\nshow game\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string before, after;
  std::getline(lines, before);
  std::getline(lines, after);
  const int charged = (Field(before, "game", "time") - Field(after, "game", "time")) * 100;
  EXPECT_GE(charged, 2900);
  EXPECT_LE(charged, 3000);
}

TEST(Countdown, LastSecondSurvivesARestart) {
  // Level 15 at 130 %: 453 tenths. 45.3 s - 10.0 s = 35.3 s, so the 10 s tick
  // sounds within the first 1770 frames; self-destruct then and replay.
  SimResult r = RunSim(Idle(15) + "speed 130\nstart 15\n" + kBegin + "frame 20 1770\nshow sounds\nshow game\n" +
                       "key T\ntick\nrelease T\nframe 20 30\ntap LEFT\ntick\n" + kBegin + "show sounds\n" +
                       "frame 20 2400\nshow sounds\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const size_t restart = r.out.find("game ");
  const std::string before = r.out.substr(0, restart), after = r.out.substr(restart);
  EXPECT_EQ(Count(before, Sound(SoundCountdown, 0, 0)), 1);
  // The 10 s tick of the replay is silent: the last second announced was 10.
  EXPECT_EQ(Count(after, Sound(SoundCountdown, 0, 0)), 10);
}

TEST(StartLevel, TheTankStandsEvenWhenTheLastGameWasLeftMidStep) {
  // The tank starts at (1, 1) facing right, hard wall on its right. Leave a
  // game with Escape while the tank is moving, then start again at once: the
  // next frame is a movement frame, and the tank must not slide into the wall.
  const std::string board = BoardScript(4, 5, {{1, 1, 0}, {2, 1, 3}, {1, 2, 6}, {20, 20, 2}});
  SimResult r = RunSim(board + "start 4\n" + kBegin + "key DOWN\ntick\nframe 20\ntap ESCAPE\nrelease DOWN\nstart 4\n" +
                       "frame 20 26\ntap RETURN\nframe 20 10\nshow tank\nshow cell 2 1\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Field(r.out, "tank", "x"), 1);
  EXPECT_EQ(Field(r.out, "tank", "y"), 1);
  EXPECT_NE(r.out.find("cell 2 1 3\n"), std::string::npos) << r.out;
}

TEST(FrameTime, DrawingLeadsByTheTimeNotYetSimulated) {
  // Movers are drawn where they would stand after the real time the world has
  // not run yet, never past the cell they are heading for, and not at all at a
  // decision tick.
  struct Case {
    int32_t pendingMs, progress;
    bool stepDone;
    int32_t lead;
  } cases[] = {
      {0, 8, false, 0},   {10, 8, false, 4}, {19, 8, false, 7},  // 0.42 px/ms at 100 %
      {19, 38, false, 2},                                        // at most to the next cell
      {15, 45, true, 0},                                         // the step is done: they stand
  };
  ResetSimWorld();
  for (const Case& c : cases) {
    gFrame.pendingMs = c.pendingMs;
    gFrame.stepProgress = c.progress;
    gFrame.stepDone = c.stepDone;
    EXPECT_EQ(LeadPixels(), c.lead) << c.pendingMs << " ms at " << c.progress;
  }
  // The drawing puts every mover back: a game drawn with a lead goes on as one
  // that was not drawn at all.
  const std::string moving = Idle(4) + "start 4\n" + kBegin + "key RIGHT\n";
  SimResult drawnOften = RunSim(moving + "frame 5 40\nshow tank\nshow frame\n");
  SimResult drawnRarely = RunSim(moving + "frame 20 10\nshow tank\nshow frame\n");
  ASSERT_EQ(drawnOften.status, 0) << drawnOften.err;
  EXPECT_EQ(Field(drawnOften.out, "tank", "x"), Field(drawnRarely.out, "tank", "x"));
  EXPECT_EQ(Field(drawnOften.out, "tank", "ox"), Field(drawnRarely.out, "tank", "ox"));
  EXPECT_GT(Field(drawnOften.out, "tank", "x") * 40 + Field(drawnOften.out, "tank", "ox"), 2 * 40) << "it moved";
  EXPECT_EQ(Field(drawnOften.out, "frame", "progress"), Field(drawnRarely.out, "frame", "progress"));
}

TEST(Pause, LeavingTheWindowNeverStrandsALossOrAWin) {
  // The window left and regained while a loss or a win waits for its key: the
  // pause covers the message. After a loss the next key resumes and the loss's
  // message comes back, so that a key after its 500 ms restarts the level
  // (before, the message stayed hidden, its time never ran and no key led on).
  // A won level leads on with the first key, pause or not.
  const struct {
    const char* name;
    std::string script;
    int firstBanner, afterBanner;
  } cases[] = {
      {"a destroyed tank restarts its level",
       Idle(4) + "start 4\n" + kBegin + "key T\ntick\nrelease T\nactivate 0\nactivate 1\nframe 20 30\ntap SPACE\n" +
           "frame 20\nshow game\nframe 20 30\ntap SPACE\ntick\nshow game\n",
       1, 7},  // DROID TERMINATED again, then the level number of the restart
      {"a won level leads to the next",
       QuickWin(3) + Idle(4) + "start 3\n" + kBegin + "step\nactivate 0\nactivate 1\nframe 20 30\ntap SPACE\n" +
           "frame 20\nshow game\nframe 20 30\ntap SPACE\nframe 20\nshow game\n",
       7, 0},  // level 4's number at once, then play
  };
  for (const auto& c : cases) {
    SimResult r = RunSim(c.script);
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string first, after;
    std::getline(lines, first);
    std::getline(lines, after);
    EXPECT_EQ(Field(first, "game", "banner"), c.firstBanner) << c.name << "\n" << r.out;
    EXPECT_EQ(Field(after, "game", "banner"), c.afterBanner) << c.name << "\n" << r.out;
    EXPECT_EQ(Field(after, "game", "level"), 4) << c.name;
  }
}
