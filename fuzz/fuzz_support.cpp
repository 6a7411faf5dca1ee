#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace fuzzing {
namespace {
void RemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(ScratchWorkingDirectory(), ec);
}
}  // namespace

const std::string& ScratchWorkingDirectory() {
  static std::string dir = [] {
    // A directory of its own (create_directory fails on a name that exists), then the
    // working directory, so that the programs' relative names land in it.
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const auto path = std::filesystem::temp_directory_path() /
                        ("dfkit-fuzz-" + std::to_string(seed()));
      std::error_code ec;
      if (!std::filesystem::create_directory(path, ec)) continue;
      std::filesystem::current_path(path, ec);
      if (ec) std::abort();
      return path.string();
    }
    std::abort();
  }();
  // libFuzzer ends a timed run with exit(): the directory goes with the process. The
  // handler is registered after dir is made, so it runs before dir is destroyed.
  static const bool removedAtExit = std::atexit(RemoveScratch) == 0;
  (void)removedAtExit;
  return dir;
}

void CleanScratch() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(ScratchWorkingDirectory(), ec))
    std::filesystem::remove_all(e.path(), ec);
}

void WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen((ScratchWorkingDirectory() + "/" + name).c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace fuzzing
