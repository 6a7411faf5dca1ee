// The GOB lister on any archive: listing and extraction in a scratch directory. No
// entry may be written outside it.
#include <cstdio>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "gob/gob_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = fuzzing::ScratchWorkingDirectory();
  fuzzing::CleanScratch();
  std::filesystem::create_directory(dir + "/in");
  fuzzing::WriteScratchFile("in/archive.gob", data, size);
  static std::FILE* sink = std::fopen("/dev/null", "w");
  goblist::GobList state;
  state.archiveName = dir + "/in/archive.gob";
  state.out = sink;
  state.err = sink;
  try {
    goblist::ListGob(state);
  } catch (const host::Stop&) {
  }
  // Everything written lies directly in the scratch directory.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_directory() && e.path().filename() != "in") __builtin_trap();
  if (std::filesystem::exists(dir + "/../archive.gob")) __builtin_trap();
  return 0;
}
