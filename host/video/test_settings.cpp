/*
 * Turns the settings' text into a TestSettings value, stopping at the first one it cannot
 * understand. ReadTestSettings fetches each value through the lookup and hands the key script and
 * the machine overrides to their parsers. A parser reports wrong text by returning nothing and
 * filling in the error, which Refuse then throws under the setting's name.
 */
#include "host/video/test_settings.h"

#include <charconv>
#include <cstdlib>

#include "host/core/program_main.h"
#include "host/core/text.h"
#include "host/video/video.h"

namespace host {
namespace {

// Accepts only text that is a number from end to end: "12x" stops early and fails, as do a leading
// space or plus sign and a value too large for T.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

std::optional<int> NamedKey(std::string_view name) {
  struct Named {
    const char* name;
    int code;
  };
  static const Named kNamed[] = {
      {"esc", kKeyEscape},  {"up", kKeyUp},       {"down", kKeyDown},
      {"left", kKeyLeft},   {"right", kKeyRight}, {"enter", kKeyEnter},
      {"space", kKeySpace}, {"tab", kKeyTab},     {"f12", kKeyF12},
  };
  const std::string lower = LowerAscii(name);
  for (const auto& n : kNamed)
    if (lower == n.name) return n.code;
  return std::nullopt;
}

[[noreturn]] void Refuse(const char* setting, const std::string& error) {
  throw Failure(std::string(setting) + ": " + error, 2);
}

}  // namespace

TestSettings ReadTestSettings(const SettingLookup& lookup) {
  TestSettings s;
  std::string error;
  if (const char* video = lookup("DFKIT_VIDEO")) {
    const std::string v = LowerAscii(video);
    // An empty value counts as window, the same as an unset one.
    if (v == "headless")
      s.headless = true;
    else if (!v.empty() && v != "window")
      Refuse("DFKIT_VIDEO", "expected headless or window, got \"" + std::string(video) + "\"");
  }
  if (const char* keys = lookup("DFKIT_KEYS")) {
    s.keys = ParseKeyScript(keys, error);
    if (!s.keys) Refuse("DFKIT_KEYS", error);
  }
  if (const char* dir = lookup("DFKIT_CAPTURE")) s.captureDir = dir;
  if (const char* machine = lookup("DFKIT_MACHINE")) {
    auto overrides = ParseMachineOverrides(machine, error);
    if (!overrides) Refuse("DFKIT_MACHINE", error);
    s.machine = *overrides;
  }
  return s;
}

TestSettings ReadTestSettings() {
  return ReadTestSettings([](const char* name) -> const char* { return std::getenv(name); });
}

std::optional<std::vector<KeyToken>> ParseKeyScript(std::string_view text, std::string& error) {
  std::vector<KeyToken> tokens;
  if (text.empty()) return tokens;  // set but empty: every read answers esc
  // Empty pieces are kept so that "up,,down" is refused as an unknown key instead of passing as
  // two keys.
  for (std::string_view part : SplitText(text, ',', EmptyPieces::kKeep)) {
    KeyToken token;
    // Tested before the plus form, so a lone "+" is the plus key and "5" is the character 53. The
    // unsigned cast keeps bytes above 127 clear of the negative extended codes.
    if (part.size() == 1) {
      token.key = static_cast<unsigned char>(part[0]);
    } else if (part.size() > 1 && part[0] == '+') {
      token.noKey = true;
      // "+3" gives a count of 3 and "+0" is accepted; "+-1" parses as a number, so the sign needs
      // its own test.
      if (!ParseNumber(part.substr(1), token.count) || token.count < 0) {
        error = "\"" + std::string(part) + "\" is not +N with a whole number N";
        return std::nullopt;
      }
    } else if (auto named = NamedKey(part)) {
      token.key = *named;
    } else {
      error = "unknown key \"" + std::string(part) +
              "\" (esc up down left right enter space tab f12, one character, or +N)";
      return std::nullopt;
    }
    tokens.push_back(token);
  }
  return tokens;
}

std::optional<MachineOverrides> ParseMachineOverrides(std::string_view text, std::string& error) {
  MachineOverrides m;
  if (text.empty()) return m;
  for (std::string_view part : SplitText(text, ',', EmptyPieces::kKeep)) {
    // For "cpu=5" eq is 3, the key "cpu" and the value 5. Without an equals sign the key is the
    // whole piece, and the npos test below must come first, since npos + 1 wraps to 0.
    const size_t eq = part.find('=');
    const std::string key = LowerAscii(part.substr(0, eq));
    int32_t value = 0;
    // The kit reports 16-bit values.
    if (eq == std::string_view::npos || !ParseNumber(part.substr(eq + 1), value) ||
        value < -32768 || value > 32767) {
      error = "\"" + std::string(part) + "\" is not key=N with N from -32768 to 32767";
      return std::nullopt;
    }
    // Points into m, so a repeated key overwrites: "cpu=3,cpu=5" leaves 5. Keys not named stay
    // unset.
    std::optional<int32_t>* slot = key == "cpu"       ? &m.cpu
                                   : key == "mouse"   ? &m.mouse
                                   : key == "card"    ? &m.card
                                   : key == "xms"     ? &m.xms
                                   : key == "handles" ? &m.handles
                                   : key == "video"   ? &m.video
                                                      : nullptr;
    if (slot == nullptr) {
      error = "unknown key \"" + key + "\" (cpu mouse card xms handles video)";
      return std::nullopt;
    }
    *slot = value;
  }
  return m;
}

}  // namespace host
