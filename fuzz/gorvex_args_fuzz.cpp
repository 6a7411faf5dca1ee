// gorvex's command line on any arguments (the input split at NUL bytes): the texture
// switch, the WAD name's completion and the settings they yield.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "levelconv/gorvex_stop.h"
#include "levelconv/gorvex_front.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  size_t switches = 0;
  for (const std::string& arg : args) {
    switches += levelconv::IsTextureSwitch(arg);
    levelconv::CompleteWadName(arg);
  }
  levelconv::Gorvex g;
  try {
    levelconv::ReadCommandLine(g, args);
    size_t names = args.size() - switches;
    if (names < 1 || names > 2) __builtin_trap();
  } catch (const host::Stop& stop) {
    if (stop.status != levelconv::kStatusUsage) __builtin_trap();
  }
  if (g.KeepTextures != (switches > 0)) __builtin_trap();
  return 0;
}
