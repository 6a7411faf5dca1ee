// The playing loop in-process, with a display that counts: the order of the files, and
// the rounds that show no frame. The loop ends only through a key, which ends the
// process, so each case runs as a death test and the display reports its counters on
// standard error when endPlayer switches to the text mode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/video.h"
#include "player/dorven_startup.h"
#include "player/pac_file.h"
#include "support/run_program.h"
#include "tools/samples/pac_writer.h"

namespace {

using testing_support::ScratchDir;

class CountingVideo : public host::Video {
 public:
  int keyAt = 0;  // the key test that finds a key
  int keyTests = 0;
  std::function<void(int)> onKeyTest;
  std::string shown;  // the colour at the screen's centre at each capture

  bool DisplayAvailable() override { return true; }
  void SetGraphicsMode() override { screen_ = {}; }
  void SetTextMode() override {
    if (keyTests > 0)
      std::fprintf(stderr, "keyTests=%d retraces=%lld shown=%s\n", keyTests,
                   static_cast<long long>(retraces_), shown.c_str());
  }
  void WaitRetraces(int32_t n) override { retraces_ += n > 0 ? n : 0; }
  void IdleLoop(int64_t n) override { idle_ += n > 0 ? n : 0; }
  int WaitKey() override { return host::kKeyEscape; }
  std::optional<int> PollKey() override {
    ++keyTests;
    if (onKeyTest) onKeyTest(keyTests);
    if (keyTests == keyAt) return host::kKeySpace;
    return std::nullopt;
  }
  void DiscardKeys(int) override {}
  void Capture() override { shown += std::to_string(screen_.At(160, 100)) + " "; }
};

class PlayingLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(oldCwd_, sizeof oldCwd_), nullptr);
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    player_.video = &video_;
  }
  void TearDown() override { ASSERT_EQ(chdir(oldCwd_), 0); }

  void WritePac(int number, int frames, uint8_t colour) {
    samples::PacFile pac;
    for (int f = 0; f < frames; ++f) pac.records.push_back(samples::SolidFrame(4, 4, colour));
    pac.frameCount = static_cast<int16_t>(frames);
    testing_support::WriteBytes(dir_ / player::PacFileName(number), samples::BuildPac(pac));
  }

  ScratchDir dir_;
  char oldCwd_[4096];
  CountingVideo video_;
  player::Player player_;
};

// Files 5 and 12 only: 5, 12, 5, 12, ...; each one-frame file takes four key tests
// (one before it is opened, one before each of its three frames). The centre of the
// screen shows the frame in the two centred passes and nothing in the grid pass.
TEST_F(PlayingLoop, PlaysTheNumberedFilesInOrderSkippingGaps) {
  WritePac(5, 1, 50);
  WritePac(12, 1, 120);
  WritePac(201, 1, 99);  // never looked for
  video_.keyAt = 15;
  EXPECT_EXIT(player::PlayForever(player_), ::testing::ExitedWithCode(0),
              "keyTests=15 retraces=0 shown=50 50 0 120 120 0 50 50 0 120 \n");
}

// Files without frames: each round shows nothing, so it ends with a key test and one
// retrace besides the key test of each file.
TEST_F(PlayingLoop, RoundWithoutFramesTestsTheKeyAndWaits) {
  WritePac(1, 0, 0);
  WritePac(7, 0, 0);
  video_.keyAt = 8;  // round 1: tests 1 2 3, retrace; round 2: 4 5 6, retrace; 7 8
  EXPECT_EXIT(player::PlayForever(player_), ::testing::ExitedWithCode(0),
              "keyTests=8 retraces=2 shown=\n");
}

// The file goes away while it is played: it plays to its end, and the rounds after it
// find nothing, test the key and wait a retrace each.
TEST_F(PlayingLoop, FilesThatGoAwayAreSkipped) {
  WritePac(3, 1, 30);
  const std::string path = dir_ / "3.PAC";
  video_.onKeyTest = [path](int test) {
    if (test == 2) ::unlink(path.c_str());
  };
  video_.keyAt = 10;  // file 3 takes tests 1..4; rounds 2..6 one test and one retrace each
  EXPECT_EXIT(player::PlayForever(player_), ::testing::ExitedWithCode(0),
              "keyTests=10 retraces=5 shown=30 30 0 \n");
}

}  // namespace
