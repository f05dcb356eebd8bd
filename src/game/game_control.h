// The referee: supplies, lives, the level clock and every outcome.
#pragma once

#include <cstdint>

#include "actors/tank.h"

enum BannerId : int32_t {
  BannerNone = 0,
  BannerDroidTerminated = 1,
  BannerEnemiesDestroyed = 2,
  BannerOutOfTime = 3,
  BannerGameOver = 4,
  BannerPause = 5,
  BannerLevel = 7,
  BannerGameComplete = 8,
};

inline constexpr int32_t kLevelTimeTable[31] = {1000, 1800, 1544, 1700, 1500, 1400, 1400, 1000, 1244, 1100, 944,
                                                944,  1300, 1100, 1244, 444,  944,  1244, 1400, 1300, 1300, 1350,
                                                1300, 1400, 1400, 900,  1030, 1600, 944,  1000, 950};

class GameControl {
 public:
  virtual ~GameControl() = default;

  void StartGame(int32_t startLevel);
  void StartLevel(int32_t n);
  void RestartLevel();
  void NextLevel();
  void OnTankLost(LossReason reason);
  void OnOutOfTime();
  void OnEnemiesDestroyed();
  void PauseGame();
  void ResumeGame();
  void ResumeOnKey();
  void TickLevelClock(int32_t frameMs);
  void ShowGameComplete();
  void SetGameLayout();
  // The speed chosen in the menu: the pixels a frame moves and the level's time.
  void SetSpeed(int32_t percent);

  // The level's limit in tenths of a second at the given speed.
  static int32_t TimeLimitFor(int32_t level, int32_t speedPercent);
  // The same from a base time in the table's units.
  static int32_t TimeLimitForBase(int32_t base, int32_t speedPercent);

  bool levelSelectUnlocked = false;
  bool waitingForStart = false;
  int32_t levelReached = 0;
  bool levelWon = false;
  int32_t level = 0;
  int32_t lives = 0;
  int32_t timeLeft = 0;

  int32_t elapsedMs = 0;
  bool clockFrozen = false;
  int32_t lastCountdownSecond = 0;
  int32_t speedPercent = 100;
  // The message of the last loss, shown again if a pause covered it.
  BannerId lossBanner = BannerNone;

  // For recordings: level starts so far, and the generator as the last one began.
  uint32_t levelStarts = 0;
  uint32_t startRandomState = 0;
};
