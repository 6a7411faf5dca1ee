// The checks of the textures a LEV names. A BM's faults are reported on the BM (a
// binary file: no line); one that is missing, on the LEV's TEXTURE line.
#include <set>
#include <string>

#include "level/level_checks.h"
#include "level/level_text.h"

namespace level {
namespace {

// The sector flag of an exterior sector: its ceiling is the sky, drawn from a texture
// of any size.
constexpr uint32_t kExteriorFlag = 1;
constexpr int kFlatSize = 64;

std::string SizeText(const BmHeader& h) {
  return std::to_string(h.sizeX) + " x " + std::to_string(h.sizeY);
}

// Where a texture is first used, and how many uses there are in all.
struct Uses {
  std::string first;
  int line = 0;
  int count = 0;

  void Add(const std::string& where, int at) {
    if (count++ == 0) {
      first = where;
      line = at;
    }
  }
  std::string Text() const {
    std::string text = first;
    if (count > 1)
      text += " and " + std::to_string(count - 1) + " more use" + (count > 2 ? "s" : "");
    return text;
  }
};

// For a texture index, its uses on walls (MID, TOP, BOT) or as a floor or ceiling
// other than a sky.
std::vector<Uses> TextureUses(const CheckedLevel& level, bool walls) {
  std::vector<Uses> uses(level.textures.size());
  auto use = [&uses](int index, const std::string& where, int line) {
    if (index >= 0 && static_cast<size_t>(index) < uses.size())
      uses[static_cast<size_t>(index)].Add(where, line);
  };
  for (size_t i = 0; i < level.lev->sectors.size(); ++i) {
    const LevSector& s = level.lev->sectors[i];
    const std::string sector = "sector " + std::to_string(i);
    if (!walls) {
      use(s.floorTexture, sector + " floor", s.line);
      if (!(s.flags & kExteriorFlag)) use(s.ceilingTexture, sector + " ceiling", s.line);
      continue;
    }
    for (size_t j = 0; j < s.walls.size(); ++j) {
      const LevWall& w = s.walls[j];
      const std::string wall = sector + " wall " + std::to_string(j);
      for (int t : {w.middle, w.top, w.bottom}) use(t, wall, w.line);
    }
  }
  return uses;
}

// Reports each BM once, however many texture lines name it, when bad says its header is
// wrong for the use.
template <typename Bad, typename Text>
void CheckUses(const CheckedLevel& level, CheckOut& out, bool walls, Bad bad, Text text) {
  if (!level.lev) return;
  const std::vector<Uses> uses = TextureUses(level, walls);
  std::set<std::string> reported;
  for (size_t i = 0; i < level.textures.size(); ++i) {
    const TextureFile& t = level.textures[i];
    if (!uses[i].count || !t.header || t.header->multiple || !bad(*t.header)) continue;
    const std::string shown = t.found->Shown();
    if (!reported.insert(shown).second) continue;
    out.Add(shown, 0,
            text(*t.header) + " (" + level.levFile.shown + " line " + std::to_string(uses[i].line) +
                ": " + uses[i].Text() + ")");
  }
}

}  // namespace

void CheckTexturesFound(const CheckedLevel& level, CheckOut& out) {
  for (const TextureFile& t : level.textures)
    if (!t.found)
      out.Add(level.levFile.shown, t.line,
              "TEXTURE " + Quoted(t.name) +
                  " is in none of the archives (give the game's textures with --with)");
}

void CheckTexturesParse(const CheckedLevel& level, CheckOut& out) {
  std::set<std::string> reported;
  for (const TextureFile& t : level.textures)
    if (t.found && !t.fault.empty() && reported.insert(t.found->Shown()).second)
      out.Add(t.found->Shown(), 0, t.fault);
}

void CheckWallTextureHeights(const CheckedLevel& level, CheckOut& out) {
  CheckUses(
      level, out, true, [](const BmHeader& h) { return !IsPowerOfTwo(h.sizeY); },
      [](const BmHeader& h) {
        return "a wall texture of " + SizeText(h) + ": its height must be a power of two";
      });
}

void CheckFlatSizes(const CheckedLevel& level, CheckOut& out) {
  CheckUses(
      level, out, false,
      [](const BmHeader& h) { return h.sizeX != kFlatSize || h.sizeY != kFlatSize; },
      [](const BmHeader& h) {
        return "a floor or ceiling texture of " + SizeText(h) + ", not 64 x 64";
      });
}

}  // namespace level
