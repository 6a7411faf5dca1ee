// Every texture and flat that a map of either Freedoom WAD uses, converted and checked
// pixel for pixel against a compositing of the WAD's own bytes done here, apart from
// the toolkit's readers: the patches drawn in order and clipped, holes transparent,
// rows repeated to a power of two, flats face down, colours the nearest of the level's.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/core/text.h"
#include "pictures/bm_texture.h"
#include "support/freedoom_maps.h"
#include "support/run_program.h"
#include "tools/samples/wax_writer.h"
#include "wad/wad_directory.h"
#include "wadlevel/level_palette.h"
#include "wadlevel/texture_convert.h"

namespace {

using wadlevel::SurfaceKind;

int I16(const uint8_t* p) {
  return static_cast<int16_t>(p[0] | p[1] << 8);
}
int64_t I32(const uint8_t* p) {
  return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}
std::string Name8(const uint8_t* p) {
  std::string s(reinterpret_cast<const char*>(p), 8);
  return host::UpperAscii(s.substr(0, s.find('\0')));
}

// The WAD's bytes and lumps, read plainly: the last lump of a name wins.
struct RawWad {
  std::vector<uint8_t> bytes;
  std::vector<std::pair<std::string, std::pair<int64_t, int64_t>>> entries;
  std::map<std::string, std::pair<int64_t, int64_t>> byName, flats;
  std::vector<std::string> pnames;
  std::map<std::string, const uint8_t*> textures;  // the first definition of each name

  explicit RawWad(const std::string& path) : bytes(testing_support::ReadBytes(path)) {
    const int64_t count = I32(&bytes[4]), dir = I32(&bytes[8]);
    bool inFlats = false;
    for (int64_t i = 0; i < count; ++i) {
      const uint8_t* e = &bytes[static_cast<size_t>(dir + 16 * i)];
      const std::string name = Name8(e + 8);
      const std::pair<int64_t, int64_t> where{I32(e), I32(e + 4)};
      entries.push_back({name, where});
      byName[name] = where;
      if (name == "F_START") inFlats = true;
      if (name == "F_END") inFlats = false;
      if (inFlats && where.second == 4096) flats[name] = where;
    }
    const uint8_t* p = Lump("PNAMES");
    for (int64_t i = 0; i < I32(p); ++i) pnames.push_back(Name8(p + 4 + 8 * i));
    for (const char* lump : {"TEXTURE1", "TEXTURE2"}) {
      if (!byName.count(lump)) continue;
      const uint8_t* t = Lump(lump);
      for (int64_t i = 0; i < I32(t); ++i)
        textures.emplace(Name8(t + I32(t + 4 + 4 * i)), t + I32(t + 4 + 4 * i));
    }
  }
  const uint8_t* Lump(const std::string& name) const {
    return &bytes[static_cast<size_t>(byName.at(name).first)];
  }
};

// The level's colour nearest to each DOOM colour: entries 32 to 255, the lowest on a tie.
std::vector<int> NearestColours(const RawWad& wad, const std::vector<uint8_t>& levels) {
  auto widen = [](int v) { return (v << 2) | (v >> 4); };
  const uint8_t* doom = wad.Lump("PLAYPAL");
  std::vector<int> out(256);
  for (int i = 0; i < 256; ++i) {
    long best = -1;
    for (int j = 32; j < 256; ++j) {
      long d = 0;
      for (int k = 0; k < 3; ++k) {
        const long diff = long{doom[3 * i + k]} - widen(levels[static_cast<size_t>(3 * j + k)]);
        d += diff * diff;
      }
      if (best < 0 || d < best) best = d, out[static_cast<size_t>(i)] = j;
    }
  }
  return out;
}

// A picture as rows from the top, -1 for a hole.
struct Expected {
  int width = 0, height = 0;
  std::vector<int> pixels;
};

Expected ComposeWall(const RawWad& wad, const std::string& name) {
  const uint8_t* def = wad.textures.at(name);
  Expected out{I16(def + 12), I16(def + 14), {}};
  out.pixels.assign(static_cast<size_t>(out.width * out.height), -1);
  for (int k = 0; k < I16(def + 20); ++k) {
    const uint8_t* place = def + 22 + 10 * k;
    const uint8_t* patch = wad.Lump(wad.pnames[static_cast<size_t>(I16(place + 4))]);
    for (int x = 0; x < I16(patch); ++x) {
      const uint8_t* post = patch + I32(patch + 8 + 4 * x);
      for (; post[0] != 0xFF; post += post[1] + 4)
        for (int r = 0; r < post[1]; ++r) {
          const int tx = I16(place) + x, ty = I16(place + 2) + post[0] + r;
          if (tx >= 0 && tx < out.width && ty >= 0 && ty < out.height)
            out.pixels[static_cast<size_t>(ty * out.width + tx)] = post[3 + r];
        }
    }
  }
  return out;
}

Expected Flat(const RawWad& wad, const std::string& name) {
  const auto [offset, size] = wad.flats.at(name);
  Expected out{64, 64, {}};
  for (int i = 0; i < 4096; ++i) out.pixels.push_back(wad.bytes[static_cast<size_t>(offset + i)]);
  return out;
}

// The names a map's sidedefs and sectors use.
void MapNames(const RawWad& wad, const std::string& map, std::vector<std::string>& walls,
              std::vector<std::string>& flats) {
  size_t at = 0;
  while (wad.entries[at].first != map) ++at;
  for (size_t i = at + 1; i < at + 11; ++i) {
    const auto& [name, where] = wad.entries[i];
    const uint8_t* lump = &wad.bytes[static_cast<size_t>(where.first)];
    if (name == "SIDEDEFS")
      for (int64_t s = 0; s < where.second / 30; ++s)
        for (int f : {4, 12, 20}) walls.push_back(Name8(lump + 30 * s + f));
    if (name == "SECTORS")
      for (int64_t s = 0; s < where.second / 26; ++s)
        for (int f : {4, 12}) flats.push_back(Name8(lump + 26 * s + f));
  }
}

void CheckWad(const std::string& wadName, const std::vector<std::string>& maps) {
  const std::string path = "/usr/share/games/doom/" + wadName;
  const RawWad raw(path);
  const wad::WadDirectory directory = wad::WadDirectory::Open(path);
  const std::vector<uint8_t> levels = samples::SamplePalette();
  const std::vector<int> nearest = NearestColours(raw, levels);
  std::map<std::pair<SurfaceKind, std::string>, std::string> filesOfNames;  // over all maps
  std::set<std::string> checked;  // BM files already compared
  for (const std::string& map : maps) {
    SCOPED_TRACE(wadName + " " + map);
    wadlevel::TextureRequest request;
    request.wads = {&directory};
    request.palette = wadlevel::ReadLevelPalette(levels, "SAMPLE.PAL");
    request.mapName = map;
    MapNames(raw, map, request.walls, request.flats);
    const wadlevel::TextureResult result = wadlevel::ConvertTextures(request);
    EXPECT_EQ(result.warnings, std::vector<std::string>{});
    std::map<std::string, const std::vector<uint8_t>*> files;
    for (const auto& f : result.files)
      EXPECT_TRUE(files.emplace(f.name, &f.bytes).second) << f.name;
    std::set<std::string> used;
    for (const wadlevel::LevTexture& t : result.textures) {
      used.insert(t.bmName);
      const bool sky = t.kind == SurfaceKind::kFlat && t.doomName == "F_SKY1";
      if (!sky) {  // each map's own sky
        auto [it, fresh] = filesOfNames.emplace(std::make_pair(t.kind, t.doomName), t.bmName);
        EXPECT_EQ(it->second, t.bmName) << t.doomName << " named differently in another map";
      }
      ASSERT_TRUE(files.count(t.bmName)) << t.bmName;
      if (!checked.insert(t.bmName).second) continue;
      const bool flat = t.kind == SurfaceKind::kFlat && !sky;
      const Expected e =
          flat ? Flat(raw, t.doomName) : ComposeWall(raw, sky ? result.skyTexture : t.doomName);
      const auto bm = pictures::UnpackBm(*files[t.bmName], t.bmName);
      const host::IndexedImage& image = bm.cells[0].image;
      int height = 1;
      while (height < e.height) height *= 2;
      ASSERT_EQ(image.width, e.width) << t.bmName;
      ASSERT_EQ(image.height, height) << t.bmName;
      bool holes = false;
      int wrong = 0;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < e.width; ++x) {
          const int from = flat ? (y * 64 + 63 - x) : (y % e.height) * e.width + x;
          const int doom = e.pixels[static_cast<size_t>(from)];
          holes = holes || doom < 0;
          wrong += image.At(x, y) != (doom < 0 ? 0 : nearest[static_cast<size_t>(doom)]);
        }
      EXPECT_EQ(wrong, 0) << t.bmName << " (" << t.doomName << ")";
      EXPECT_EQ(bm.texture.transparent, holes ? 0x3E : 0x36) << t.bmName;
    }
    EXPECT_EQ(used.size(), result.files.size()) << "files that no name of the level uses";
  }
  // A wall texture and a flat of one name (STEP1, STEP2) get files of their own.
  std::set<std::string> distinct;
  for (const auto& [key, file] : filesOfNames) EXPECT_TRUE(distinct.insert(file).second) << file;
  EXPECT_EQ(filesOfNames.at({SurfaceKind::kFlat, "STEP1"}), "STEP1~1.BM");
}

std::vector<std::string> MapsOf(const std::string& wadName) {
  std::vector<std::string> maps;
  for (const auto& c : testing_support::AllFreedoomMaps())
    if (c.wad == wadName && !c.keepTextures) maps.push_back(c.map);
  return maps;
}

TEST(FreedoomTextures, EveryMapOfFreedoom1) {
  CheckWad("freedoom1.wad", MapsOf("freedoom1.wad"));
}
TEST(FreedoomTextures, EveryMapOfFreedoom2) {
  CheckWad("freedoom2.wad", MapsOf("freedoom2.wad"));
}

}  // namespace
