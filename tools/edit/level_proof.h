// Proof that a level can be won: a recording of a win on exactly the level's
// bytes. The game records every attempt (the editor's Play too) and names a
// pack level's bytes by their SHA-256 in each recording; the editor looks for
// a win of the document's bytes among them, and saving a proven level
// writes the win beside it (level05.txt -> level05.gravelorn-replay) with the
// level's bytes inside, so it replays anywhere and gravelorn-sim --verify
// accepts it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What a recording says of itself.
struct RecordingSummary {
  bool won = false;    // its last game line has won=1
  std::string digest;  // of the level source it was played on; "" when it names none
};

// Reads the head (the level's digest, or the level carried in it) and the
// last line of a recording; false when it is no regular file or names no
// game line at its end.
bool SummarizeRecording(const std::string& path, RecordingSummary* summary);

// Where the proof of a level file goes: its name with .txt (if any) replaced.
std::string ProofPathFor(const std::string& levelPath);

// The game's replays folder: $XDG_DATA_HOME/gravelorn/replays, or ~/.local/share/...
std::string GameReplayFolder();

class ProofFinder {
 public:
  explicit ProofFinder(std::vector<std::string> folders) : folders_(std::move(folders)) {}

  // A winning recording of the bytes with this digest: the proof file beside
  // the level when it is one, else the newest in the folders, else a proof
  // beside a name the level was looked for under before (so a level saved
  // under a new name takes its proof along); "" for none.
  // A folder is listed again only when it changed since the last look, and a
  // file is read only once for each time it changes: cheap to ask often.
  std::string Find(const std::string& digest, const std::string& besidePath);

 private:
  struct Seen {
    int64_t stamp = -1, size = -1;
    RecordingSummary summary;
  };
  const RecordingSummary& Summary(const std::string& path, int64_t stamp, int64_t size);

  std::vector<std::string> folders_;
  std::map<std::string, int64_t> folderStamps_;
  std::map<std::string, std::vector<std::string>> listed_;  // each folder's recordings, newest last
  std::map<std::string, Seen> seen_;
  std::vector<std::string> besides_;  // every level's proof path asked about
};

// Writes the recording at `from` beside a level as `to`: the folder of levels
// it was played from is replaced by the level's own bytes. Refused when the
// recording is not a win of exactly `levelBytes`. Atomic, as a level is saved.
bool WriteProof(const std::string& from, const std::string& levelBytes, const std::string& to, std::string* error);
