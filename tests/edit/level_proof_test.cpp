// Proof by a recorded win: games played on the headless layer as the
// editor's Play plays them (a pack of one level), and the editor's lookup
// and the proof it writes beside a saved level.
#include "level_proof.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/globals.h"
#include "board/level_digest.h"
#include "board/level_pack.h"
#include "platform/headless/headless.h"
#include "replay/recorder.h"
#include "replay/watch.h"
#include "sim.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string DigestOf(const std::string& bytes) {
  char d[kLevelDigestSize];
  LevelDigest(bytes.data(), bytes.size(), d);
  return d;
}

class Proof : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("gravelorn-proof-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "play");
    ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
    replays_ = root_ / "gravelorn" / "replays";
  }
  void TearDown() override {
    DropLevelPack();
    fs::remove_all(root_);
  }
  // The level played as Play plays it, level01.txt of a pack of one: a key
  // starts play, and T destroys the tank when `lose`. Returns the recording.
  std::string Play(const std::string& level, bool lose) {
    std::ofstream(root_ / "play" / "level01.txt", std::ios::binary) << level;
    ResetSimWorld();
    std::string error;
    EXPECT_TRUE(UseLevelPack((root_ / "play").string(), &error)) << error;
    StartRecorder((root_ / "play").string());
    EnterMenu();
    gControls.startRequest = true;
    for (int i = 0; i < 400 && RecordingsWritten() == 0; ++i) {
      if (i == 40 || (i == 42 && lose)) {
        const int32_t key = i == 40 ? int32_t{VkRight} : int32_t{'T'};
        RecordedMessage(MessageKind::KeyDown, key);
        RecordedMessage(MessageKind::KeyUp, key);
      }
      RecordedFrame(20);
    }
    StopRecorder();
    DropLevelPack();
    return LastRecordingPath();
  }
  fs::path root_, replays_;
};

TEST_F(Proof, AWinOfTheSameBytesProvesAndNothingElseDoes) {
  const std::string level = SelfWinningLevel(5);
  const std::string won = Play(level, false);
  ASSERT_NE(won.find("-level01-won."), std::string::npos) << won;
  RecordingSummary s;
  ASSERT_TRUE(SummarizeRecording(won, &s));
  EXPECT_TRUE(s.won);
  EXPECT_EQ(s.digest, DigestOf(level));

  ProofFinder finder({replays_.string()});
  const std::string beside = (root_ / "level05.gravelorn-replay").string();
  EXPECT_EQ(finder.Find(DigestOf(level), beside), won);
  std::string changed = level;
  changed[changed.size() - 3] = '.';  // one byte of the level, inside its border row
  EXPECT_EQ(finder.Find(DigestOf(changed), beside), "");
  EXPECT_EQ(finder.Find(DigestOf(level + "\n"), beside), "");

  // A lost attempt of exactly its bytes proves nothing; a win that comes
  // later is found as soon as it is in the folder.
  const std::string unwon = SelfWinningLevel(5, false);
  const std::string lost = Play(unwon, true);
  ASSERT_NE(lost.find("-level01-lost."), std::string::npos) << lost;
  ASSERT_TRUE(SummarizeRecording(lost, &s));
  EXPECT_FALSE(s.won);
  EXPECT_EQ(s.digest, DigestOf(unwon));
  EXPECT_EQ(finder.Find(DigestOf(unwon), beside), "");
  EXPECT_EQ(finder.Find(DigestOf(level), beside), won);
  const std::string again = Play(level, false);
  EXPECT_EQ(finder.Find(DigestOf(level), beside), again);  // the newest win
  fs::remove(again);
  fs::remove(won);
  EXPECT_EQ(finder.Find(DigestOf(level), beside), "");

  // A recording from before levels were named, and what is no recording.
  std::ofstream(replays_ / "000090-level01-won.gravelorn-replay") << "start 1\nframe 20\n# game ingame=1 won=1\n";
  std::ofstream(replays_ / "000091-level01-won.gravelorn-replay") << "garbage";
  EXPECT_EQ(finder.Find(DigestOf(level), beside), "");
}

// Saving a proven level: the win goes beside it with the level's bytes in
// it, gravelorn-sim --verify accepts it wherever it lies, and it proves the
// level by itself once the game's recordings are gone.
TEST_F(Proof, TheProofBesideASavedLevelVerifies) {
  const std::string level = SelfWinningLevel(7);
  const std::string won = Play(level, false);
  ASSERT_FALSE(won.empty());
  const fs::path pack = root_ / "my levels";
  fs::create_directories(pack);
  const std::string levelPath = (pack / "level07.txt").string();
  std::ofstream(levelPath, std::ios::binary) << level;
  const std::string proof = ProofPathFor(levelPath);
  EXPECT_EQ(proof, (pack / "level07.gravelorn-replay").string());
  std::string error;
  ASSERT_TRUE(WriteProof(won, level, proof, &error)) << error;
  const std::string text = Read(proof);
  EXPECT_EQ(text.find("\nlevels "), std::string::npos) << text;
  EXPECT_NE(text.find("\npack 1 " + std::to_string(level.size()) + "\n"), std::string::npos) << text;
  std::string unwatchable;
  EXPECT_EQ(UnwatchableLine(text, &unwatchable), 0) << unwatchable;  // gravelorn --replay plays it too

  fs::copy_file(proof, root_ / "elsewhere.gravelorn-replay");
  fs::remove_all(pack);
  const SimResult r = RunProgram({GRAVELORN_SIM_PROGRAM, "--verify", (root_ / "elsewhere.gravelorn-replay").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  // A byte of the carried level changed: it names those other bytes, and
  // proves nothing of this level.
  std::string forged = Read(root_ / "elsewhere.gravelorn-replay");
  const size_t at = forged.find("\npack 1 ");
  ASSERT_NE(at, std::string::npos);
  const size_t byte = 8 + 9 + 27 + 1;                                                  // row 1, cell 1: '.'
  const size_t row1 = forged.find('\n', at + 1) + 1 + byte / 32 * 65 + byte % 32 * 2;  // 32 bytes a line
  ASSERT_EQ(forged.substr(row1, 2), "2e");
  forged.replace(row1, 2, "23");
  std::ofstream(root_ / "forged.gravelorn-replay") << forged;
  RecordingSummary s;
  ASSERT_TRUE(SummarizeRecording((root_ / "forged.gravelorn-replay").string(), &s));
  EXPECT_TRUE(s.won);
  std::string other = level;
  other[byte] = '#';
  EXPECT_EQ(s.digest, DigestOf(other));

  fs::remove_all(replays_);
  ProofFinder finder({replays_.string()});
  EXPECT_EQ(finder.Find(DigestOf(level), (root_ / "elsewhere.gravelorn-replay").string()),
            (root_ / "elsewhere.gravelorn-replay").string());
  EXPECT_EQ(finder.Find(DigestOf(level + " "), (root_ / "elsewhere.gravelorn-replay").string()), "");
  // The level given a new name: the proof beside its old one still counts, to be written anew.
  EXPECT_EQ(finder.Find(DigestOf(level), (root_ / "renamed.gravelorn-replay").string()),
            (root_ / "elsewhere.gravelorn-replay").string());

  // A win of other bytes is no proof to write.
  EXPECT_FALSE(WriteProof((root_ / "elsewhere.gravelorn-replay").string(), level + " ", proof, &error));
  EXPECT_NE(error.find("not a win of this level's bytes"), std::string::npos) << error;
  EXPECT_EQ(ProofPathFor("/a.b/level"), "/a.b/level.gravelorn-replay");
}

// The harness's carried level: its errors, each with its line.
TEST(ProofPack, ACarriedLevelIsCheckedAsAPackFileIs) {
  struct Case {
    const char* script;
    const char* err;
  } bad[] = {
      {"pack 1 2\n6c65\n", "line 1: pack without end\n"},
      {"pack 1 2\n6c\nend\n", "line 3: pack holds 1 bytes, not 2\n"},
      {"pack 1 2\n6c6x\nend\n", "line 2: pack bytes are pairs of hex digits (0-9, a-f)\n"},
      {"pack 1 1\n6c65\nend\n", "line 2: more pack bytes than 1\n"},
      {"pack 31 1\n6c\nend\n", "line 1: level 31 outside 1..30\n"},
      {"pack 1 1\n6c\nend\n", nullptr},  // not a level: said, whatever the reason's words
  };
  for (const Case& c : bad) {
    const SimResult r = RunSim(c.script);
    EXPECT_EQ(r.status, 2) << c.script;
    if (c.err)
      EXPECT_EQ(r.err, c.err) << c.script;
    else
      EXPECT_EQ(r.err.rfind("line 3: the pack's level: ", 0), 0u) << r.err;
  }
}

}  // namespace
