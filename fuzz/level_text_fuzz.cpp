// The readers of the level text files (O, INF, GOL, the level list) on any text: no input
// may crash them, hang them or take memory out of proportion to its size. A text read
// without a fault must write back to a text that reads without a fault and writes the
// same again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "level/gol_file.h"
#include "level/inf_file.h"
#include "level/level_list.h"
#include "level/o_file.h"

namespace {

template <typename Read, typename Write>
void RoundTrip(std::string_view text, Read read, Write write) {
  const auto file = read(text);
  if (!file.faults.Empty()) return;
  const std::string once = write(file);
  const auto back = read(once);
  if (!back.faults.Empty() || write(back) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RoundTrip(text, level::ReadObjectFile, level::WriteObjectFile);
  RoundTrip(text, level::ReadInfFile, level::WriteInfFile);
  RoundTrip(text, level::ReadGoalFile, level::WriteGoalFile);
  RoundTrip(text, level::ReadLevelList, level::WriteLevelList);
  return 0;
}
