// DOOM's textures composited straight from a WAD's bytes, apart from the toolkit's
// readers, for the tests that check converted textures pixel for pixel: the patches
// drawn in order at their origins and clipped, the rows no post covers holes; flats as
// their 4096 bytes; DOOM's colours matched to a level's as the conversion must.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The WAD's bytes and lumps, read plainly: the last lump of a name wins.
struct RawWad {
  std::vector<uint8_t> bytes;
  std::vector<std::pair<std::string, std::pair<int64_t, int64_t>>> entries;
  std::map<std::string, std::pair<int64_t, int64_t>> byName, flats;
  std::vector<std::string> pnames;
  std::map<std::string, const uint8_t*> textures;  // the first definition of each name

  explicit RawWad(const std::string& path);
  const uint8_t* Lump(const std::string& name) const;
};

// The level's colour nearest to each DOOM colour: entries 32 to 255, the lowest on a tie.
std::vector<int> NearestColours(const RawWad& wad, const std::vector<uint8_t>& levels);

// A picture as rows from the top, -1 for a hole.
struct Expected {
  int width = 0, height = 0;
  std::vector<int> pixels;
};

Expected ComposeWall(const RawWad& wad, const std::string& name);
Expected Flat(const RawWad& wad, const std::string& name);

// What is wrong with a BM file against the picture it must hold, empty when nothing is:
// its width, its height the next power of two with the rows repeated from the top (a
// flat laid face down, its columns exchanged), each pixel the nearest level colour and
// a hole colour 0, and Transparent set exactly when there are holes.
std::string CompareBm(const std::vector<uint8_t>& bm, const std::string& name, const Expected& e,
                      bool flat, const std::vector<int>& nearest);

// The names a map's sidedefs and sectors use.
void MapNames(const RawWad& wad, const std::string& map, std::vector<std::string>& walls,
              std::vector<std::string>& flats);

}  // namespace testing_support
