// gorvex on any WAD file: the directory, the four map lumps and the whole conversion
// of MAP01, the level text discarded. An odd-sized input is converted with /t.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "levelconv/gorvex_run.h"

namespace {
class Discard : public level::LevSink {
 public:
  void Write(std::string_view text) override { bytes += text.size(); }
  size_t bytes = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::ScratchWorkingDirectory();
  fuzzing::WriteScratchFile("m.wad", data, size);
  std::string console;
  levelconv::Gorvex g;
  g.console = levelconv::ConsoleOut(&console);
  Discard sink;
  std::vector<std::string> args = {"m.wad", "MAP01"};
  if (size % 2) args.push_back("/t");
  levelconv::RunGorvex(g, args, &sink);
  return 0;
}
