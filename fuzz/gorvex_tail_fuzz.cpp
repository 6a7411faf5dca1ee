// gorvex's command-tail parser on any text: the texture switch, the split into words,
// the WAD name's completion and the settings it yields.
#include <string>

#include "fuzz/fuzz_support.h"
#include "levelconv/gorvex_stop.h"
#include "levelconv/wad_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string tail(reinterpret_cast<const char*>(data), size);
  std::string cut = tail;
  bool found = levelconv::TakeTextureSwitch(cut);
  if (cut.size() != tail.size() - (found ? 2 : 0)) __builtin_trap();
  for (const std::string& word : levelconv::SplitArguments(cut)) levelconv::CompleteWadName(word);
  levelconv::Gorvex g;
  try {
    levelconv::ReadCommandLine(g, tail);
  } catch (const levelconv::GorvexStop&) {
  }
  return 0;
}
