// Which DF object each DOOM thing becomes: a table of DOOM thing types with the DF logic,
// object class and file of each (the defaults below, or a table of the modder's own given
// with --things), and the rules that place a thing: its difficulty from DOOM's skill
// flags and its facing.
//
// A table file is text, one thing type a line:
//
//   DOOMTYPE LOGIC CLASS FILE      e.g.   3004 STORM1 SPRITE STORMFIN.WAX
//
// words separated by blanks or tabs; empty lines and lines starting with '#' are skipped.
// CLASS is SPRITE (FILE a WAX) or FRAME (FILE an FME). A type given twice takes its
// last line.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wadlevel {

enum class ObjectClass { kSprite, kFrame };

struct ThingMapping {
  int doomType = 0;
  std::string logic;  // "STORM1"
  ObjectClass objectClass = ObjectClass::kSprite;
  std::string file;  // "STORMFIN.WAX"
};

// A fault of a table file: its line (1 for the first) and what is wrong there.
class ThingTableError : public std::runtime_error {
 public:
  ThingTableError(int line, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

class ThingTable {
 public:
  // The default table (the man page lists it).
  static ThingTable Defaults();
  // A table file's text; throws ThingTableError.
  static ThingTable Parse(std::string_view text);

  const ThingMapping* Find(int doomType) const;
  const std::vector<ThingMapping>& Rows() const { return rows_; }

 private:
  void Put(ThingMapping row);
  std::vector<ThingMapping> rows_;  // in the order first given
};

// DOOM's thing flags.
constexpr int kThingEasy = 1, kThingMedium = 2, kThingHard = 4, kThingMultiplayer = 16;

// DF's DIFF for DOOM's skill flags: nothing for a thing of no skill or one only in
// multiplayer games; approximate is set where DF has no value for exactly those skills
// (medium alone, easy and hard).
struct Difficulty {
  int diff = 1;
  bool approximate = false;
};
std::optional<Difficulty> DifficultyOf(int16_t flags);

// DF's YAW in degrees (0 toward the top of the map, clockwise) for a DOOM angle (0 east,
// counter-clockwise): (90 - angle) mod 360, in 0 to 359.
int YawOf(int16_t angle);

// DOOM's thing type of the first player's start.
constexpr int kPlayerOneStart = 1;

}  // namespace wadlevel
