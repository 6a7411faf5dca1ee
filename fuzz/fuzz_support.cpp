#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzzing {
namespace {
void RemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(ScratchWorkingDirectory(), ec);
}
}  // namespace

const std::string& ScratchWorkingDirectory() {
  static std::string dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "dfkit-fuzz-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()) || ::chdir(tmpl.c_str()) != 0) std::abort();
    return tmpl;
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
