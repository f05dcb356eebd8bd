// The column at the right of the play area: time, fuel, bombs, mutants, tanks.
#pragma once

class StatusPanel {
 public:
  virtual ~StatusPanel() = default;
};
