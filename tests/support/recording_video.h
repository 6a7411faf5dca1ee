// A display for in-process tests of the graphics programs: it takes no time, counts
// the key tests, finds a key at a chosen one, and keeps a copy of the screen with the
// counters at every capture. And a working directory for the length of a test.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/video/screen.h"
#include "host/video/video.h"

namespace testing_support {

class RecordingVideo : public host::Video {
 public:
  struct Shot {
    host::Screen screen;
    int64_t retraces;
    int64_t idle;
  };
  std::vector<Shot> shots;
  int keyTests = 0;
  int keyAt = 0;                       // the key test that finds a key; 0: none does
  std::function<void(int)> onKeyTest;  // called with the number of each key test
  std::function<void()> onTextMode;    // called at each switch to the text mode

  bool DisplayAvailable() override { return true; }
  void SetGraphicsMode() override { screen_ = {}; }
  void SetTextMode() override {
    if (onTextMode) onTextMode();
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
  void Capture() override { shots.push_back({screen_, retraces_, idle_}); }
};

}  // namespace testing_support
