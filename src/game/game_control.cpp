#include "game/game_control.h"

#include "board/level_pack.h"
#include "game/random.h"
#include "game/saturating.h"
#include "game/world.h"
#include "sound/sound_bank.h"

void GameControl::SetGameLayout() {
  DrawArea& a = gDrawArea;
  a.left = 0;
  a.top = 0;
  a.right = gApp.screenWidth - 120;  // the right-hand 120 pixels are the status panel's column
  a.bottom = gApp.screenHeight;
  a.width = a.right - a.left;
  a.height = a.bottom - a.top;
  a.panelX = gApp.screenWidth - 120;
  a.panelY = 0;
}

void GameControl::SetSpeed(int32_t percent) {
  speedPercent = percent;
  gSpeedFactor = static_cast<float>(percent) * kBaseSpeed / 100.0f;
}

void GameControl::StartGame(int32_t startLevel) {
  SetGameLayout();
  if (gHooks.gameStarted) gHooks.gameStarted();
  lives = 5;
  gApp.inGame = true;
  StartLevel(startLevel);
}

int32_t GameControl::TimeLimitFor(int32_t n, int32_t speedPercent) {
  return TimeLimitForBase(kLevelTimeTable[(n >= 0 && n <= 30) ? n : 0], speedPercent);
}

int32_t GameControl::TimeLimitForBase(int32_t base, int32_t speedPercent) {
  const double t = static_cast<double>(static_cast<int32_t>(base * 1.33));
  if (speedPercent <= 0) speedPercent = 100;
  return static_cast<int32_t>(t * 100 / speedPercent);
}

void GameControl::StartLevel(int32_t n) {
  levelStarts += 1;
  startRandomState = RandomState();  // before the level's stones take their looks
  level = n;
  gBoard.LoadLevel(n);  // a level that cannot be loaded plays on whatever the board holds
  gTank.fuel = 500;
  gTank.bombs = 8;
  gTank.alive = true;
  // A level begins with the tank standing. A game left with Escape in the
  // middle of a step would otherwise slide the new tank out of its start
  // cell, into whatever lies to its right, wall or mutant.
  gTank.moving = false;
  gMushrooms.SetGrowthInterval(30);
  if (n == 20 || n == 21) gTank.fuel += 100;
  if (n >= 1 && n <= 3) gTank.bombs += 2;
  // A pack's level brings its own time, in the units of the game's table; the
  // game's own levels take theirs from the table.
  gBoard.timeLimit =
      PackLevelCount() > 0 ? TimeLimitForBase(gBoard.timeLimit, speedPercent) : TimeLimitFor(n, speedPercent);
  timeLeft = gBoard.timeLimit;
  gStones.ClearAll();
  gBombs.ClearAll();
  waitingForStart = true;
  levelWon = false;
  ControlFlags& f = gControls;
  f.paused = true;
  f.bombHeld = f.leftHeld = f.upHeld = f.rightHeld = f.downHeld = false;
  f.bombPressed = f.leftPressed = f.upPressed = f.rightPressed = f.downPressed = false;
  gBanner.ShowBanner(BannerLevel);
  PlaySoundEvent(SoundStopLoops, 0, 0);
}

void GameControl::RestartLevel() {
  gTank.bombs = 8;
  StartLevel(level);
}

void GameControl::NextLevel() {
  level += 1;
  if (level > LastLevel()) {
    // Stays frozen; each further key shows the message afresh until Escape.
    ShowGameComplete();
    return;
  }
  if (!levelSelectUnlocked && level > levelReached) levelReached = level - 1;
  StartLevel(level);
}

void GameControl::OnTankLost(LossReason reason) {
  lives -= 1;
  if (lives == 0)
    lossBanner = BannerGameOver;
  else if (reason == LossOutOfTime)
    lossBanner = BannerOutOfTime;
  else
    lossBanner = BannerDroidTerminated;
  gBanner.ShowBanner(lossBanner);
}

void GameControl::OnOutOfTime() { gTank.DestroyTank(LossOutOfTime); }

void GameControl::OnEnemiesDestroyed() {
  gBanner.ShowBanner(BannerEnemiesDestroyed);
  PlaySoundEvent(SoundStopLoops, 0, 0);
  PlaySoundEvent(SoundBlast, 0, 0);
  levelWon = true;
}

void GameControl::PauseGame() {
  gBanner.ShowBanner(BannerPause);
  gControls.paused = true;
}

void GameControl::ResumeGame() {
  // A pause (the window left and came back) may have covered a loss or a won
  // level: its message comes back, afresh, and waits for its key as before.
  // Hidden, its 500 ms would never pass and no key would lead on.
  BannerId shown = BannerNone;
  if (levelWon)
    shown = level > LastLevel() ? BannerGameComplete : BannerEnemiesDestroyed;
  else if (!gTank.alive)
    shown = lossBanner;
  gBanner.ShowBanner(shown);
  gControls.paused = false;
}

void GameControl::ResumeOnKey() {
  ControlFlags& f = gControls;
  f.anyKey = false;
  if (gBanner.shownMs <= 500) {
    // Swallowed: the press counts for nothing, not even as a move once play starts.
    ClearLatches(f);
    SeeControls(f);
    return;
  }
  ResumeGame();
  f.bombHeld = false;
  f.bombPressed = false;
  if (waitingForStart) {
    waitingForStart = false;
    elapsedMs = 0;
    timeLeft = gBoard.timeLimit;
    clockFrozen = false;
  }
}

void GameControl::TickLevelClock(int32_t frameMs) {
  if (clockFrozen) return;
  timeLeft = gBoard.timeLimit - elapsedMs / 100;  // lags one frame behind the charged time
  elapsedMs = SaturatingAdd(elapsedMs, frameMs);
  if (timeLeft < 109 && timeLeft % 10 == 0 && timeLeft >= 0 && timeLeft / 10 != lastCountdownSecond) {
    PlaySoundEvent(SoundCountdown, 0, 0);
    lastCountdownSecond = timeLeft / 10;
  }
}

void GameControl::ShowGameComplete() { gBanner.ShowBanner(BannerGameComplete); }
