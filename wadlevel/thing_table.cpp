#include "wadlevel/thing_table.h"

#include <algorithm>
#include <charconv>

namespace wadlevel {

namespace {

struct DefaultRow {
  std::initializer_list<int> types;
  const char* logic;
  ObjectClass objectClass;
  const char* file;
};

constexpr ObjectClass kSprite = ObjectClass::kSprite, kFrame = ObjectClass::kFrame;

// The enemies and pick-ups of the DOOM games as the nearest DF ones. The files are the
// game's own, in its sprite archive.
const DefaultRow kDefaults[] = {
    {{3004, 9}, "STORM1", kSprite, "STORMFIN.WAX"},
    {{65}, "COMMANDO", kSprite, "COMMANDO.WAX"},
    {{3001}, "I_OFFICER", kSprite, "OFFCFIN.WAX"},
    {{3002, 58}, "G_GUARD", kSprite, "GAMGUARD.WAX"},
    {{3005, 3006}, "PROBE_DROID", kSprite, "PROBE.WAX"},
    {{3003, 69}, "REE_YEES", kSprite, "REEYEES.WAX"},
    {{13, 38}, "RED", kFrame, "IKEYR.FME"},
    {{6, 39}, "YELLOW", kFrame, "IKEYY.FME"},
    {{5, 40}, "BLUE", kFrame, "IKEYB.FME"},
    {{2007, 2048}, "ENERGY", kFrame, "IENERGY.FME"},
    {{2008, 2049}, "POWER", kFrame, "IPOWER.FME"},
    {{2047, 17}, "PLASMA", kFrame, "IPLAZMA.FME"},
    {{2011, 2012}, "MEDKIT", kFrame, "IMEDKIT.FME"},
    {{2018, 2019}, "SHIELD", kSprite, "IARMOR.WAX"},
    {{2002}, "AUTOGUN", kFrame, "IAUTOGUN.FME"},
    {{2003}, "CONCUSSION", kFrame, "ICONCUS.FME"},
    {{2004}, "CANNON", kFrame, "ICANNON.FME"},
};

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

}  // namespace

ThingTable ThingTable::Defaults() {
  ThingTable table;
  for (const auto& row : kDefaults)
    for (int type : row.types) table.Put({type, row.logic, row.objectClass, row.file});
  return table;
}

ThingTable ThingTable::Parse(std::string_view text) {
  ThingTable table;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto words = Words(line);
    if (words.empty() || words[0][0] == '#') continue;
    if (words.size() != 4)
      throw ThingTableError(lineNumber, "expected DOOMTYPE LOGIC CLASS FILE, found " +
                                            std::to_string(words.size()) + " words");
    int type = 0;
    const auto [rest, error] =
        std::from_chars(words[0].data(), words[0].data() + words[0].size(), type);
    if (error != std::errc() || rest != words[0].data() + words[0].size() || type < 0 ||
        type > 32767)
      throw ThingTableError(lineNumber, "'" + std::string(words[0]) + "' is not a DOOM thing type");
    ObjectClass objectClass;
    if (words[2] == "SPRITE")
      objectClass = kSprite;
    else if (words[2] == "FRAME")
      objectClass = kFrame;
    else
      throw ThingTableError(lineNumber,
                            "class '" + std::string(words[2]) + "' is neither SPRITE nor FRAME");
    table.Put({type, std::string(words[1]), objectClass, std::string(words[3])});
  }
  return table;
}

void ThingTable::Put(ThingMapping row) {
  auto it = std::find_if(rows_.begin(), rows_.end(),
                         [&](const ThingMapping& r) { return r.doomType == row.doomType; });
  if (it != rows_.end())
    *it = std::move(row);
  else
    rows_.push_back(std::move(row));
}

const ThingMapping* ThingTable::Find(int doomType) const {
  for (const auto& row : rows_)
    if (row.doomType == doomType) return &row;
  return nullptr;
}

std::optional<Difficulty> DifficultyOf(int16_t flags) {
  if (flags & kThingMultiplayer) return std::nullopt;
  switch (flags & (kThingEasy | kThingMedium | kThingHard)) {
    case kThingEasy:
      return Difficulty{-1, false};
    case kThingEasy | kThingMedium:
      return Difficulty{-2, false};
    case kThingEasy | kThingMedium | kThingHard:
      return Difficulty{1, false};
    case kThingMedium | kThingHard:
      return Difficulty{2, false};
    case kThingHard:
      return Difficulty{3, false};
    case kThingMedium:
      return Difficulty{2, true};
    case kThingEasy | kThingHard:
      return Difficulty{1, true};
    default:
      return std::nullopt;
  }
}

int YawOf(int16_t angle) {
  const int yaw = (90 - int{angle}) % 360;
  return yaw < 0 ? yaw + 360 : yaw;
}

}  // namespace wadlevel
