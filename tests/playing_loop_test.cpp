// The playing loop in-process, with a recording display: the order of the files, and
// the rounds that show no frame. The loop ends only through a key, whose stop (status
// 0) is caught here; the counters and the colour at the screen's centre at each
// capture tell what was played.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/core/program_main.h"
#include "player/dorven_startup.h"
#include "player/pac_file.h"
#include "support/in_directory.h"
#include "support/recording_video.h"
#include "support/run_program.h"
#include "tools/samples/pac_writer.h"

namespace {

using testing_support::InDirectory;
using testing_support::RecordingVideo;
using testing_support::ScratchDir;

class PlayingLoop : public ::testing::Test {
 protected:
  // What was played when endPlayer switched to the text mode; the end's stop must be
  // the normal one.
  std::string Play() {
    std::string played;
    video_.onTextMode = [&] {
      if (video_.keyTests == 0) return;  // the switch before the graphics mode
      std::string shown;
      for (const auto& shot : video_.shots) shown += std::to_string(shot.screen.At(160, 100)) + " ";
      played = "keyTests=" + std::to_string(video_.keyTests) +
               " retraces=" + std::to_string(video_.RetracesWaited()) + " shown=" + shown;
    };
    try {
      player::PlayForever(player_);
    } catch (const host::Stop& stop) {
      if (stop.status != 0 || !stop.text.empty())
        return "stopped " + std::to_string(stop.status) + ": " + stop.text;
    }
    return played;
  }

  void SetUp() override { player_.video = &video_; }

  void WritePac(int number, int frames, uint8_t colour) {
    samples::PacFile pac;
    for (int f = 0; f < frames; ++f) pac.records.push_back(samples::SolidFrame(4, 4, colour));
    pac.frameCount = static_cast<int16_t>(frames);
    testing_support::WriteBytes(dir_ / player::PacFileName(number), samples::BuildPac(pac));
  }

  ScratchDir dir_;
  InDirectory inDir_{dir_.path()};
  RecordingVideo video_;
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
  EXPECT_EQ(Play(), "keyTests=15 retraces=0 shown=50 50 0 120 120 0 50 50 0 120 ");
}

// Files without frames: each round shows nothing, so it ends with a key test and one
// retrace besides the key test of each file.
TEST_F(PlayingLoop, RoundWithoutFramesTestsTheKeyAndWaits) {
  WritePac(1, 0, 0);
  WritePac(7, 0, 0);
  video_.keyAt = 8;  // round 1: tests 1 2 3, retrace; round 2: 4 5 6, retrace; 7 8
  EXPECT_EQ(Play(), "keyTests=8 retraces=2 shown=");
}

// The file goes away while it is played: it plays to its end, and the rounds after it
// find nothing, test the key and wait a retrace each.
TEST_F(PlayingLoop, FilesThatGoAwayAreSkipped) {
  WritePac(3, 1, 30);
  const std::string path = dir_ / "3.PAC";
  video_.onKeyTest = [path](int test) {
    if (test == 2) std::filesystem::remove(path);
  };
  video_.keyAt = 10;  // file 3 takes tests 1..4; rounds 2..6 one test and one retrace each
  EXPECT_EQ(Play(), "keyTests=10 retraces=5 shown=30 30 0 ");
}

}  // namespace
