// The three persisted values (resolution for play, game speed, highest level
// completed) and their defaults.
#pragma once

class Settings {
 public:
  virtual ~Settings() = default;
};

void ApplyDefaultSettings();
