// A level as the checks see it: each of its files found through the chain of sources
// and read with the one reader of its format (the faults of reading are reported while
// the level is loaded), and the header of every texture its LEV names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "level/bm_header.h"
#include "level/file_source.h"
#include "level/gol_file.h"
#include "level/inf_file.h"
#include "level/lev_records.h"
#include "level/level_list.h"
#include "level/o_file.h"

namespace level {

// One file of the level. shown names it in findings: the file found, or where the
// modder would put it (in the first source) when no source holds it.
struct LevelFile {
  std::string name;  // as looked for: "SECBASE.INF"
  std::string shown;
  std::optional<FoundFile> found;
};

// A texture the LEV names, by its index in the LEV's list.
struct TextureFile {
  std::string name;  // as the LEV names it: "IF1.BM"
  int line = 0;      // of its TEXTURE line in the LEV
  std::optional<FoundFile> found;
  std::optional<BmHeader> header;  // when found, read, and a BM the game takes
  std::string fault;               // when found but not a BM: why
};

struct CheckedLevel {
  std::string name;  // "SECBASE"
  const SourceChain* files = nullptr;
  LevelFile levFile, objectsFile, infFile, goalsFile;
  // Each file's records, when it was found and read.
  std::optional<LevLevel> lev;
  std::optional<ObjectFile> objects;
  std::optional<InfFile> inf;
  std::optional<GoalFile> goals;
  std::vector<TextureFile> textures;
};

// The level list of an archive, and the sources its levels are looked for in.
struct CheckedList {
  const SourceChain* files = nullptr;
  LevelFile file;
  LevelList list;
};

}  // namespace level
