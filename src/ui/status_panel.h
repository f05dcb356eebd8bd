// The column at the right of the play area: time, fuel, bombs, mutants, tanks.
#pragma once

#include <cstdint>

class StatusPanel {
 public:
  virtual ~StatusPanel() = default;

  // The six pictures and their numbers, read from their owners now.
  void Draw();

  // What the panel shows for these values.
  static int32_t ShownFuel(int32_t fuel);
  static int32_t ShownTime(int32_t timeLeft);
};
extern StatusPanel gStatusPanel;
