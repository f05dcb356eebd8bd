/*
 * Draws the column of pictures and numbers beside the board during play. Draw reads the tank, game
 * and mutant counts afresh each time, limits fuel and time to their digits, and picks the row
 * positions by the chosen game resolution.
 */
#include "ui/status_panel.h"

#include "game/world.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "ui/main_menu.h"

namespace {
// y of each picture and number for 640x480, 800x600 and 1024x768.
struct PanelLayout {
  int32_t clock, tank, bomb, fuel, yellow, purple;         // pictures
  int32_t fuelN, livesN, bombsN, timeN, yellowN, purpleN;  // numbers
};
constexpr PanelLayout kLayouts[3] = {
    {40, 140, 198, 268, 338, 398, 294, 154, 224, 96, 354, 418},
    {70, 182, 252, 334, 416, 488, 360, 196, 278, 126, 432, 508},
    {150, 262, 332, 414, 496, 568, 440, 270, 358, 211, 512, 588},
};
}  // namespace

int32_t StatusPanel::ShownFuel(int32_t fuel) {
  // Rounds up, so the display reaches 0 only when the fuel does: 1 shows as 1 and 11 as 2. From
  // 991 on the result would be 100, which two digits cannot hold, so 99 is shown.
  const int32_t shown = (fuel + 9) / 10;
  return shown >= 100 ? 99 : shown;
}

int32_t StatusPanel::ShownTime(int32_t timeLeft) { return timeLeft < 0 ? 0 : timeLeft > 9999 ? 9999 : timeLeft; }

void StatusPanel::Draw() {
  if (!gDisplay.composing) return;
  const int32_t fuel = ShownFuel(gTank.fuel);
  const int32_t time = ShownTime(gGame.timeLeft);
  const int32_t r = gMenu.gameResolution;
  const PanelLayout& l = kLayouts[r == 0 ? 0 : r == 1 ? 1 : 2];
  const int32_t px = gDrawArea.panelX;
  DrawPanelImage(kPanelClock, px + 35, l.clock);
  DrawPanelImage(kPanelTank, px + 10, l.tank);
  DrawPanelImage(kPanelBomb, px + 15, l.bomb);
  DrawPanelImage(kPanelFuel, px + 13, l.fuel);
  DrawPanelImage(kPanelYellowMutant, px + 10, l.yellow);
  DrawPanelImage(kPanelPurpleMutant, px + 10, l.purple);
  DrawSmallNumber(px + 68, l.fuelN, fuel, 2);
  DrawSmallNumber(px + 68, l.livesN, gGame.lives, 2);
  DrawSmallNumber(px + 68, l.bombsN, gTank.bombs, 2);
  DrawSmallNumber(px + 20, l.timeN, time, 4);
  DrawSmallNumber(px + 68, l.yellowN, gYellowMutants.count, 2);
  DrawSmallNumber(px + 68, l.purpleN, gPurpleMutants.count, 2);
}
