// A level as the checks see it: each of its files found through the chain of sources
// and read with the one reader of its format, the faults of reading kept with it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "level/file_source.h"

namespace level {

// One file of the level. shown names it in findings: the file found, or where the
// modder would put it (in the first source) when no source holds it.
struct LevelFile {
  std::string name;  // as looked for: "SECBASE.INF"
  std::string shown;
  std::optional<FoundFile> found;
  bool read = false;  // found and its bytes read
};

struct CheckedLevel {
  std::string name;  // "SECBASE"
  const SourceChain* files = nullptr;
  LevelFile lev, objects, inf, goals;
};

}  // namespace level
