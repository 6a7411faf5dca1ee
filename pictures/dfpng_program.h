// dfpng: sprites and textures as PNG pictures, and WAX, FME and BM files from them.
//   dfpng unpack FILE.WAX|FILE.FME|FILE.BM DIR [--palette FILE.PAL] [--force]
//   dfpng pack   DIR OUT.WAX|OUT.FME|OUT.BM [--palette FILE.PAL] [--nearest]
//                [--colours safe|all]
//   dfpng check  FILE.WAX|FILE.FME|FILE.BM
//   dfpng palette FILE.PAL OUT.gpl|OUT.png
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/video/indexed_image.h"
#include "pictures/game_palette.h"

namespace pictures {

extern const char* const kDfpngUsage;

// The program's state: the command line as parsed, and the palette once read.
struct Dfpng {
  std::string command;
  std::vector<std::string> operands;
  std::optional<std::string> palettePath;
  ColourSet colours = ColourSet::kSafe;
  bool nearest = false;
  bool force = false;
};

// Parses the arguments after the program's name; a Stop with status 2 and the usage
// for a wrong command line.
Dfpng ParseDfpngArguments(const std::vector<std::string>& args);

// Runs the command; messages on standard output, failures as a Stop (status 1).
int RunDfpng(const Dfpng& state);

}  // namespace pictures
