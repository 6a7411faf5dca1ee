/*
 * Folds ASCII case, splits and joins text and rounds numbers, with no state between calls. The
 * case helpers work byte by byte, so the bytes of a UTF-8 letter outside ASCII stay as they are.
 */
#include "host/core/text.h"

#include <cmath>

namespace host {

char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The equal lengths checked above keep b[i] in range.
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

std::vector<std::string> SplitText(std::string_view text, char separator, EmptyPieces empty) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    std::string_view piece = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (!piece.empty() || empty == EmptyPieces::kKeep) pieces.emplace_back(piece);
    // The piece after the last separator is added before returning, so with kKeep "a," gives "a"
    // and "".
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

std::string JoinCommandTail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    // Blanks inside an argument are not marked: "a b" as one argument and a and b as two give the
    // same tail.
    tail += argv[i];
  }
  return tail;
}

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  double whole = std::floor(value);
  // floor() rounds down for negative values too, so rest is never negative: -2.5 gives whole -3
  // and rest 0.5, and as -3 is odd the result is -2.
  double rest = value - whole;
  if (rest > 0.5) return whole + 1;
  if (rest < 0.5) return whole;
  return std::fmod(whole, 2.0) == 0 ? whole : whole + 1;
}

}  // namespace host
