// DORVEN.CFG: two items of text, each turned into a number. The first is frameDelay,
// the second pagePause; anything after the second item is ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/byte_reader.h"
#include "player/player_state.h"

namespace player {

// The first `count` items of the file's text, or nothing when the text ends before the
// last of them begins. An item ends at a comma, a carriage return or a line feed (a
// carriage return and the line feed behind it end it together); blanks in front of an
// item are skipped; an item that begins with a double quote runs to the next double
// quote, and what follows up to the end of the item is dropped.
std::optional<std::vector<std::string>> ReadConfigItems(host::ByteView text, int count);

// The number an item stands for: leading blanks, tabs and line feeds skipped; &H hex,
// &O or & followed by a digit octal; otherwise the longest decimal prefix (sign,
// digits, point and fraction, exponent). Anything else is 0.
double ConfigNumber(std::string_view item);

// Nearest integer, halves to the even neighbour, held to the type's range.
int16_t RoundToInt16(double value);
int32_t RoundToInt32(double value);

// Reads DORVEN.CFG into frameDelay and pagePause. Fewer than two items stop the
// program with "Input past end of file".
void ReadConfig(Player& player, const std::string& name);

}  // namespace player
