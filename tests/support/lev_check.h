// Reads a level file written by gorvex back with the one LEV reader and checks what
// must hold for every map: CR LF line ends, gorvex's header and constant fields, the
// line count of its layout, vertex and texture indices in range, WALK equal to ADJOIN,
// and mirrors that point at each other.
#pragma once

#include <string>
#include <vector>

#include "levelconv/lev_reader.h"

namespace testing_support {

using LevWall = levelconv::LevWall;
using LevSector = levelconv::LevSector;
using LevFile = levelconv::LevLevel;

// The problems found, at most a few dozen, each naming where it was found; empty when
// the file is sound. The parsed file goes to *parsed when given.
std::vector<std::string> CheckLevel(const std::string& text, LevFile* parsed = nullptr);

}  // namespace testing_support
