// Four hidden key combinations that work only while paused, and only with
// the tank in a particular arrangement of cells.
#pragma once

void ComboFreezeClock();
void ComboRestock();
void ComboUnlockLevels();
void ComboCredits();
