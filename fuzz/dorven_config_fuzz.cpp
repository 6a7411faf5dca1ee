// The DORVEN.CFG reader on any text.
#include "fuzz/fuzz_support.h"
#include "player/dorven_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto items = player::ReadConfigItems(host::ByteView(data, size), 2);
  if (!items) return 0;
  for (const auto& item : *items) {
    double v = player::ConfigNumber(item);
    // Both conversions run on whatever number an item yields, and their results are dropped: only
    // a crash or sanitizer report counts.
    player::RoundToInt16(v);
    player::RoundToInt32(v);
  }
  return 0;
}
