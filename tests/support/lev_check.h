// Reads a level file written by gorvex back with the one LEV reader and checks what
// must hold for every map: CR LF line ends, gorvex's header and constant fields, the
// line count of its layout, vertex and texture indices in range, WALK equal to ADJOIN,
// and mirrors that point at each other.
#pragma once

#include <string>
#include <vector>

#include "level/lev_reader.h"

namespace testing_support {

using LevWall = level::LevWall;
using LevSector = level::LevSector;
using LevFile = level::LevLevel;

// The problems found, at most a few dozen, each naming where it was found; empty when
// the file is sound. The parsed file goes to *parsed when given.
std::vector<std::string> CheckLevel(const std::string& text, LevFile* parsed = nullptr);

// The texture names of a level, in order.
std::vector<std::string> TextureNames(const LevFile& file);

}  // namespace testing_support
