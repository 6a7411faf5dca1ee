// wadlevel: a DOOM map made a DF mission in one GOB archive.
//   wadlevel WAD MAP --palette PAL [-o OUT.GOB] [--name NAME] [--things FILE]
//            [--textures WAD]... [--colours all] [--verbose]
#pragma once

#include <string>
#include <vector>

namespace wadlevel {

extern const char* const kWadlevelUsage;

// The level a mission replaces unless --name says another: the first the game starts.
inline constexpr const char* kDefaultLevelName = "SECBASE";

// All of wadlevel's settings, from its command line.
struct Wadlevel {
  std::string wadName;
  std::string mapName;  // upper-cased
  std::string palette;
  std::string output;                         // MAP.GOB unless -o gives another
  std::string levelName = kDefaultLevelName;  // upper-cased
  std::string thingsFile;                     // empty: the default table
  std::vector<std::string> textureWads;
  bool allColours = false;
  bool verbose = false;
};

// The settings of a command line (the arguments after the program's name); a command
// line that does not fit stops with the problem and the usage text, status 2.
Wadlevel ReadWadlevelArguments(const std::vector<std::string>& args);

// Where the report and the warnings go: standard output and standard error, or two
// strings when a test runs wadlevel in-process.
class WadlevelConsole {
 public:
  WadlevelConsole() = default;
  WadlevelConsole(std::string* out, std::string* err) : out_(out), err_(err) {}
  void Line(const std::string& line);
  // "NAME: warning: text", NAME the program's name.
  void Warn(const std::string& text);

 private:
  std::string* out_ = nullptr;
  std::string* err_ = nullptr;
};

// Converts the map and writes the archive, which appears only when it is whole; then
// the report. Throws host::Stop (status 1) naming the WAD, map, lump or file for any
// fault; no archive is written then. Returns 0.
int RunWadlevel(const Wadlevel& settings, WadlevelConsole console = {});

}  // namespace wadlevel
