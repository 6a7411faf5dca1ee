// Shared pieces of the fuzz targets: an offscreen display that takes no time and a
// scratch working directory. A run-time stop is a host::Stop, which a target catches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/video/video.h"

namespace fuzzing {

class OffscreenVideo : public host::Video {
 public:
  bool DisplayAvailable() override { return true; }
  void SetGraphicsMode() override { screen_ = {}; }
  void SetTextMode() override {}
  void WaitRetraces(int32_t n) override { retraces_ += n > 0 ? n : 0; }
  void IdleLoop(int64_t n) override { idle_ += n > 0 ? n : 0; }
  int WaitKey() override { return ++keys > keyLimit ? host::kKeyEscape : host::kKeyUp; }
  // Never a key: a key would end the program.
  std::optional<int> PollKey() override { return std::nullopt; }
  void DiscardKeys(int) override {}
  void Capture() override {}
  int keys = 0;
  int keyLimit = 40;  // Up keys before Escape
};

// Makes a fresh scratch directory the working directory (once per process) and
// returns its path; Clean() empties it.
const std::string& ScratchWorkingDirectory();
void CleanScratch();

// Writes bytes as a file of the scratch directory.
void WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);

}  // namespace fuzzing
