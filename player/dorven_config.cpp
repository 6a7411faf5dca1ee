#include "player/dorven_config.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "host/core/nearest_even.h"
#include "host/core/program_main.h"
#include "host/core/run_error.h"
#include "host/core/stop_while_reading.h"

namespace player {
namespace {

bool EndsItem(uint8_t c) {
  return c == ',' || c == '\r' || c == '\n';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Above both bases in use, so Radix stops at such a character.
  return 99;
}

double Radix(std::string_view digits, int base) {
  double value = 0;
  for (char c : digits) {
    int d = DigitValue(c);
    // "1G" in base 16 gives 1, and "18" in base 8 also gives 1.
    if (d >= base) break;
    value = value * base + d;
  }
  return value;
}

template <typename T>
T RoundTo(double value) {
  // Clamped as 64 bits before the cast, so 40000 becomes 32767 as an int16_t instead of wrapping.
  return static_cast<T>(std::clamp<int64_t>(host::NearestEven(value), std::numeric_limits<T>::min(),
                                            std::numeric_limits<T>::max()));
}

}  // namespace

std::optional<std::vector<std::string>> ReadConfigItems(host::ByteView text, int count) {
  std::vector<std::string> items;
  int64_t pos = 0;
  const int64_t size = static_cast<int64_t>(text.size());
  auto at = [&](int64_t i) { return *text.U8(i); };
  while (static_cast<int>(items.size()) < count) {
    while (pos < size && at(pos) == ' ') ++pos;
    // "12," has no second item, but "12," followed by a line end has an empty one, which counts as
    // 0.
    if (pos >= size) return std::nullopt;
    std::string item;
    if (at(pos) == '"') {
      ++pos;
      while (pos < size && at(pos) != '"') item.push_back(static_cast<char>(at(pos++)));
      if (pos < size) ++pos;
      while (pos < size && !EndsItem(at(pos))) ++pos;
    } else {
      while (pos < size && !EndsItem(at(pos))) item.push_back(static_cast<char>(at(pos++)));
    }
    if (pos < size) {
      bool cr = at(pos) == '\r';
      ++pos;
      // Without this, the line feed in "5\r\n7" would end an empty second item and 7 would be
      // lost.
      if (cr && pos < size && at(pos) == '\n') ++pos;
    }
    items.push_back(std::move(item));
  }
  return items;
}

double ConfigNumber(std::string_view item) {
  size_t i = 0;
  while (i < item.size() && (item[i] == ' ' || item[i] == '\t' || item[i] == '\n')) ++i;
  std::string_view rest = item.substr(i);
  if (!rest.empty() && rest[0] == '&') {
    if (rest.size() < 2) return 0;
    char kind = rest[1];
    if (kind == 'H' || kind == 'h') return Radix(rest.substr(2), 16);
    if (kind == 'O' || kind == 'o') return Radix(rest.substr(2), 8);
    // The digit itself belongs to the number, so only the & is cut off: "&17" is 15.
    if (IsDigit(kind)) return Radix(rest.substr(1), 8);
    return 0;
  }
  size_t n = 0;
  if (n < rest.size() && (rest[n] == '+' || rest[n] == '-')) ++n;
  size_t digits = 0;
  while (n < rest.size() && IsDigit(rest[n])) ++n, ++digits;
  if (n < rest.size() && rest[n] == '.') {
    ++n;
    while (n < rest.size() && IsDigit(rest[n])) ++n, ++digits;
  }
  if (digits == 0) return 0;
  if (n < rest.size() && (rest[n] == 'E' || rest[n] == 'e')) {
    size_t e = n + 1;
    if (e < rest.size() && (rest[e] == '+' || rest[e] == '-')) ++e;
    // An exponent counts only with a digit in it; "5E+" is read as 5.
    if (e < rest.size() && IsDigit(rest[e])) {
      while (e < rest.size() && IsDigit(rest[e])) ++e;
      n = e;
    }
  }
  // Only sign, digits, point and exponent are left, which strtod reads in any locale
  // that the program can be in (it never sets one).
  std::string number(rest.substr(0, n));
  return std::strtod(number.c_str(), nullptr);
}

int16_t RoundToInt16(double value) {
  return RoundTo<int16_t>(value);
}
int32_t RoundToInt32(double value) {
  return RoundTo<int32_t>(value);
}

void ReadConfig(Player& player, const std::string& name) {
  auto bytes = host::ReadWholeFile(name);
  if (!bytes) throw host::Failure("cannot read " + name + host::ReadProblemText(name));
  auto items = ReadConfigItems(*bytes, 2);
  if (!items)
    host::WhileReading(name, [] { host::RunTimeStop(host::RunError::kInputPastEndOfFile); });
  player.frameDelay = RoundToInt16(ConfigNumber((*items)[0]));
  player.pagePause = RoundToInt32(ConfigNumber((*items)[1]));
}

}  // namespace player
