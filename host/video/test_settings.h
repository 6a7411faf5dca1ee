// The settings for tests and scripted use of the graphics programs, read from the
// environment in this one place (they change nothing else):
//   DFKIT_VIDEO=headless|window   the display (window when unset)
//   DFKIT_KEYS=k1,k2,...          a scripted keyboard
//   DFKIT_CAPTURE=DIR             screen captures and their log
//   DFKIT_MACHINE=key=N,...       what the hardware query reports
// A setting that cannot be understood stops the program with a message (status 2), so
// that a test never runs with a keyboard or a machine other than the one it asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// One token of a key script: a key, or a number of "no key yet" answers.
struct KeyToken {
  bool noKey = false;
  int64_t count = 0;  // for noKey: how many answers
  int key = 0;        // otherwise: the BIOS key code
};

// What DFKIT_MACHINE sets; each value may be left out.
struct MachineOverrides {
  std::optional<int32_t> cpu, mouse, card, xms, handles, video;
};

struct TestSettings {
  bool headless = false;
  std::optional<std::vector<KeyToken>> keys;  // nothing: the real keyboard
  std::string captureDir;                     // empty: no captures
  MachineOverrides machine;
};

// Parsers, exposed for tests; nothing with an error message when the text is wrong.
std::optional<std::vector<KeyToken>> ParseKeyScript(std::string_view text, std::string& error);
std::optional<MachineOverrides> ParseMachineOverrides(std::string_view text, std::string& error);

// The settings of this run, read from the environment once by each program and passed
// to what needs them. A setting that cannot be understood throws a Stop (status 2).
TestSettings ReadTestSettings();
// The same from another source of NAME=value settings: lookup gives a setting's value,
// or null when it is not set.
using SettingLookup = std::function<const char*(const char* name)>;
TestSettings ReadTestSettings(const SettingLookup& lookup);

}  // namespace host
