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

// Where levpng's summary line and warnings go: standard output and standard error, or
// two strings when a test runs levpng in-process.
class LevpngConsole {
 public:
  LevpngConsole() = default;
  LevpngConsole(std::string* out, std::string* err) : out_(out), err_(err) {}
  void Summary(const std::string& line);
  // "NAME: warning: text", NAME the program's name.
  void Warn(const std::string& text);

 private:
  std::string* out_ = nullptr;
  std::string* err_ = nullptr;
};

// Reads the level, draws it and writes the PNG file, which appears only when it is
// whole; gives the summary line and the warnings to the console. Throws host::Stop for
// a level that cannot be read or drawn, or a picture that cannot be written; no output
// file is left then.
int RunLevpng(const Levpng& p, LevpngConsole console = {});

}  // namespace levpng
