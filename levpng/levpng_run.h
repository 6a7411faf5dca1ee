// levpng: a DF level file drawn as a map picture in a PNG file.
//   levpng LEVEL.LEV OUT.PNG [--size PIXELS] [--sector N]
#pragma once

#include <string>
#include <vector>

#include "levpng/level_picture.h"

namespace levpng {

extern const char* const kLevpngUsage;

// All of levpng's state, from its command line.
struct Levpng {
  std::string levelName;
  std::string pictureName;
  int size = kDefaultPictureSize;
  int markedSector = -1;
};

// The settings of a command line (the arguments after the program's name); a command
// line that does not fit stops with the problem and the usage text, status 2.
Levpng ReadLevpngArguments(const std::vector<std::string>& args);

// Reads the level, draws it and writes the PNG file, which appears only when it is
// whole; prints the summary line on standard output and warnings on standard error.
// Throws host::Stop for a level that cannot be read or drawn, or a picture that cannot
// be written; no output file is left then.
int RunLevpng(const Levpng& p);

}  // namespace levpng
