// The BM file names of a map's textures. A name is made from the DOOM name and its kind
// alone: the name with each character that a DOS file name cannot hold replaced by '_'
// (letters upper-cased), and ".BM". Where two textures would get one name (a wall
// texture and a flat of one name, "A\B" beside "A_B", a DOS device name), one of them
// gets a mark instead of its last characters: "~1", "~2" and so on, as DOS's own short
// names do; '~' is kept for these marks and never comes from a DOOM name.
//
// The clashes are settled over every texture and flat that the WADs define, not over
// those a map uses, so each texture has the same file in every map of a WAD. Who keeps
// the plain name, in this order: wall textures whose names need no change, flats whose
// names need no change, the other wall textures, the other flats; within each by name.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wadlevel {

enum class SurfaceKind { kWall, kFlat };
const char* SurfaceKindName(SurfaceKind kind);  // "texture", "flat"

// The toolkit's own texture for the surfaces whose texture no WAD holds.
inline constexpr std::string_view kMissingBmName = "~MISSING.BM";

// The DOOM name made a DOS name: at most 8 characters, upper-cased, the others '_'.
std::string DosBaseName(std::string_view doomName);

class BmNames {
 public:
  // The names of the wall textures and flats that the WADs define; repeats and case do
  // not matter.
  BmNames(const std::vector<std::string>& walls, const std::vector<std::string>& flats);

  // "NAME.BM" for a texture or flat of the WADs; empty for one they do not define.
  std::string Of(SurfaceKind kind, std::string_view doomName) const;

 private:
  std::unordered_map<std::string, std::string> walls_, flats_;  // upper-cased DOOM name → file
};

}  // namespace wadlevel
