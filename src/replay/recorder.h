// Every level played is recorded as a harness script: how the attempt
// began, then every frame's time and every input message as gravelorn-sim
// replays them, then the `game` line it ended on. Recording goes into a
// fixed buffer (a frame never allocates or waits for the disk); the file is
// written, atomically, once the attempt is over, into
// $XDG_DATA_HOME/gravelorn/replays (~/.local/share/... without it), where
// the last 100 are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/messages.h"

// Finds or makes the folder once at start-up. A folder that cannot be used
// stops recording for the run, with one line on standard error. levelPack is
// the folder of the pack of levels in play, empty for the game's own.
void StartRecorder(const std::string& levelPack = "");

// The game's data folder: $XDG_DATA_HOME/gravelorn, or ~/.local/share/gravelorn
// (a relative XDG_DATA_HOME does not count); false when neither is set.
bool DataFolder(char* out, size_t size);

// gravelorn --records: the best run of each level of what plays, a line each.
void PrintRecords(std::FILE* out);

// From the message loop: each message after it was dispatched, each frame
// after it ran.
void RecordMessage(const Message& message);
void RecordFrame();

// The game is closing: an attempt under way is written as it stands.
void StopRecorder();

// The folder in use, empty while recording is off.
const char* ReplayFolder();
// Recordings written in this run, and the path of the last one.
uint32_t RecordingsWritten();
const char* LastRecordingPath();

// How many events (frames of one length in a row count once) fit in one attempt.
inline constexpr size_t kRecordedEventsMax = size_t{1} << 19;
// Recordings kept in the folder; the oldest go first.
inline constexpr int kRecordingsKept = 100;
