// Small text helpers that every program shares: ASCII case folding (DOS names and the
// programs' own upper-casing ignore the locale), splitting, the DOS command tail and
// the rounding of the original machine's arithmetic.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

// a to z made capitals (A to Z made small letters); every other byte as it is.
char UpperAscii(char c);
std::string UpperAscii(std::string_view text);
std::string LowerAscii(std::string_view text);
// True when both are the same but for the case of a to z.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// The pieces of text between separators. Empty pieces are kept ("a,,b" gives three
// pieces, "" one) or dropped ("/a//b/" gives "a" and "b").
enum class EmptyPieces { kKeep, kDrop };
std::vector<std::string> SplitText(std::string_view text, char separator, EmptyPieces empty);

// The arguments after the program's name joined by single blanks: the command tail a
// DOS program was given.
std::string JoinCommandTail(int argc, const char* const* argv);

// The nearest whole number, a half going to the even neighbour (2.5 gives 2, 3.5 gives
// 4), whatever the floating-point rounding mode; NaN and infinities as they are.
double RoundHalfEven(double value);

}  // namespace host
