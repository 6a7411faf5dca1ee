// The whole level check on any level: the input is split at NUL bytes into the files
// SECBASE.LEV, SECBASE.O, SECBASE.INF, SECBASE.GOL and JEDI.LVL of an archive in memory,
// the rest of it after the fifth NUL being the texture A.BM, and every check of the table runs over
// it. No input may crash it, hang it or take memory out of proportion to its size.
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>

#include "level/check_levels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kNames[] = {"SECBASE.LEV", "SECBASE.O", "SECBASE.INF",
                                       "SECBASE.GOL", "JEDI.LVL",  "A.BM"};
  auto mission = std::make_unique<level::MemorySource>("MISSION.GOB");
  size_t from = 0;
  for (const char* name : kNames) {
    if (from > size) break;
    size_t to = from;
    const bool last = name == kNames[std::size(kNames) - 1];
    while (to < size && (last || data[to] != 0)) ++to;
    mission->Put(name, std::vector<uint8_t>(data + from, data + to));
    from = to + 1;
  }
  level::SourceChain chain;
  chain.Add(std::move(mission));
  level::Findings findings;
  level::CheckArchiveLevels(chain, findings);
  findings.Sorted();
  return 0;
}
