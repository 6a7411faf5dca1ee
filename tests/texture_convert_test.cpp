// The texture conversion on small WADs written here: what a level's names become (walls,
// flats, the sky), where each is looked up, the colours, what is missing, and the faults
// of the WADs and the palette with the names they are reported by.
#include "wadlevel/texture_convert.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pictures/bm_texture.h"
#include "pictures/sprite_pictures.h"
#include "support/run_program.h"
#include "tools/samples/wad_pictures.h"
#include "tools/samples/wad_writer.h"
#include "wad/picture_error.h"
#include "wadlevel/level_palette.h"

namespace {

using testing_support::ScratchDir;
using wadlevel::SurfaceKind;

// The level's palette: entries 32 to 255 all different colours.
std::vector<uint8_t> LevelLevels() {
  std::vector<uint8_t> levels(768);
  for (int j = 0; j < 256; ++j) {
    levels[3 * j] = static_cast<uint8_t>(j % 64);
    levels[3 * j + 1] = static_cast<uint8_t>(j / 64 * 20);
    levels[3 * j + 2] = static_cast<uint8_t>((j * 7) % 64);
  }
  return levels;
}

int Widen(int v) {
  return (v << 2) | (v >> 4);
}
host::Colour LevelColour(int j) {
  const std::vector<uint8_t> l = LevelLevels();
  return {static_cast<uint8_t>(Widen(l[3 * j])), static_cast<uint8_t>(Widen(l[3 * j + 1])),
          static_cast<uint8_t>(Widen(l[3 * j + 2]))};
}

// DOOM's colour i is exactly the level's colour LevelIndex(i); colour 255 is the glowing
// level colour 7, which only the whole range may take.
int LevelIndex(int i) {
  return 32 + (i * 37) % 224;
}
std::vector<host::Colour> DoomPalette() {
  std::vector<host::Colour> p(256);
  for (int i = 0; i < 256; ++i) p[i] = LevelColour(LevelIndex(i));
  p[255] = LevelColour(7);
  return p;
}

// The picture lumps of a fixture WAD; each test changes what it needs.
struct Fixture {
  std::vector<uint8_t> playpal = samples::PlaypalLump(DoomPalette());
  std::vector<std::string> pnames = {"PA", "PB"};
  std::vector<wad::TextureDef> textures = {
      {"WALL1", 2, 3, {{0, 0, 0}, {0, 2, 0}}},  // PA twice: covered, 3 high
      {"HOLEY", 2, 2, {{0, 0, 1}}},             // PB: a hole
      {"SKY1", 2, 2, {{0, 0, 0}}},
      {"SKY2", 2, 2, {{0, 0, 0}}},
      {"SKY3", 2, 2, {{0, 0, 0}}},
      {"SKY4", 2, 2, {{0, 0, 0}}},
      {"STEP1", 2, 2, {{0, 0, 0}}},
  };
  std::map<std::string, std::vector<uint8_t>> patches = {
      {"PA", samples::PatchLump(2, 2, {0, 1, 2, 3})},
      {"PB", samples::PatchLump(2, 2, {5, samples::kNoPixel, 6, 255})},
  };
  std::vector<std::pair<std::string, std::vector<uint8_t>>> flats = {
      {"FLOOR1", samples::FlatLump(1)},
      {"STEP1", samples::FlatLump(2)},
      {"F_SKY1", samples::FlatLump(3)}};
  bool hasPlaypal = true, hasPnames = true, hasTextures = true;

  std::vector<uint8_t> Bytes() const {
    samples::WadWriter w("IWAD");
    if (hasPlaypal) w.AddLump("PLAYPAL", playpal);
    if (hasPnames) w.AddLump("PNAMES", samples::PnamesLump(pnames));
    if (hasTextures) w.AddLump("TEXTURE1", samples::TextureLump(textures));
    for (const auto& [name, bytes] : patches) w.AddLump(name, bytes);
    w.AddLump("F_START", {});
    for (const auto& [name, bytes] : flats) w.AddLump(name, bytes);
    w.AddLump("F_END", {});
    return w.Bytes();
  }
};

// Opens the WADs written from their bytes, the first as the map's.
class Wads {
 public:
  explicit Wads(const std::vector<std::vector<uint8_t>>& files) {
    for (size_t i = 0; i < files.size(); ++i) {
      const std::string path = dir_ / ("W" + std::to_string(i) + ".WAD");
      testing_support::WriteBytes(path, files[i]);
      opened_.push_back(std::make_unique<wad::WadDirectory>(wad::WadDirectory::Open(path)));
    }
  }
  wadlevel::TextureRequest Request(std::vector<std::string> walls, std::vector<std::string> flats,
                                   std::string map = "MAP01") const {
    wadlevel::TextureRequest r;
    for (const auto& w : opened_) r.wads.push_back(w.get());
    const std::vector<uint8_t> levels = LevelLevels();
    r.palette = wadlevel::ReadLevelPalette(levels, "LEVEL.PAL");
    r.mapName = std::move(map);
    r.walls = std::move(walls);
    r.flats = std::move(flats);
    return r;
  }
  std::string Name(size_t i) const { return opened_[i]->Name(); }

 private:
  ScratchDir dir_;
  std::vector<std::unique_ptr<wad::WadDirectory>> opened_;
};

// A file of the result, read back.
pictures::SpritePictures Bm(const wadlevel::TextureResult& r, const std::string& name) {
  for (const auto& f : r.files)
    if (f.name == name) return pictures::UnpackBm(f.bytes, name);
  ADD_FAILURE() << "no file " << name;
  return {};
}

std::vector<std::string> FileNames(const wadlevel::TextureResult& r) {
  std::vector<std::string> names;
  for (const auto& f : r.files) names.push_back(f.name);
  return names;
}

TEST(ConvertTextures, WallsFlatsAndSkyBecomeTheirFiles) {
  const Wads wads({Fixture().Bytes()});
  const wadlevel::TextureResult r = wadlevel::ConvertTextures(
      wads.Request({"WALL1", "-", "", "holey", "WALL1", "STEP1"}, {"FLOOR1", "F_SKY1", "STEP1"}));
  EXPECT_EQ(FileNames(r), (std::vector<std::string>{"FLOOR1.BM", "HOLEY.BM", "SKY1.BM", "STEP1.BM",
                                                    "STEP1~1.BM", "WALL1.BM"}));
  std::vector<std::string> lev;
  for (const auto& t : r.textures)
    lev.push_back(std::string(wadlevel::SurfaceKindName(t.kind)) + " " + t.doomName + " " +
                  t.bmName);
  EXPECT_EQ(lev, (std::vector<std::string>{"texture WALL1 WALL1.BM", "texture HOLEY HOLEY.BM",
                                           "texture STEP1 STEP1.BM", "flat FLOOR1 FLOOR1.BM",
                                           "flat F_SKY1 SKY1.BM", "flat STEP1 STEP1~1.BM"}));
  EXPECT_EQ(r.BmName(SurfaceKind::kWall, "holey"), "HOLEY.BM");
  EXPECT_EQ(r.BmName(SurfaceKind::kFlat, "WALL1"), "");
  EXPECT_EQ(r.counts.walls, 4);
  EXPECT_EQ(r.counts.flats, 2);
  EXPECT_EQ(r.counts.transparent, 1);
  EXPECT_EQ(r.counts.heightened, 1);
  EXPECT_EQ(r.warnings, std::vector<std::string>{});
  EXPECT_EQ(r.parallax.x, 1024.0);

  // WALL1: 3 rows of PA made 4 by repeating its first; colours exactly the level's.
  const auto wall = Bm(r, "WALL1.BM");
  const std::vector<int> doom = {0, 1, 2, 3, 0, 1, 0, 1};
  ASSERT_EQ(wall.cells[0].image.height, 4);
  for (size_t i = 0; i < doom.size(); ++i)
    EXPECT_EQ(wall.cells[0].image.pixels[i], LevelIndex(doom[i])) << i;
  EXPECT_EQ(wall.texture.transparent, 0x36);
  EXPECT_EQ(wall.texture.idemY, 4);
  // HOLEY: the hole is colour 0 and the texture transparent.
  const auto holey = Bm(r, "HOLEY.BM");
  EXPECT_EQ(holey.cells[0].image.pixels[1], 0);
  EXPECT_EQ(holey.texture.transparent, 0x3E);
  // A flat face down: its column x at column 63 - x.
  const auto floor = Bm(r, "FLOOR1.BM");
  const std::vector<uint8_t> flat = samples::FlatLump(1);
  for (int y : {0, 17, 63})
    for (int x : {0, 5, 63})
      EXPECT_EQ(floor.cells[0].image.At(63 - x, y), LevelIndex(flat[y * 64 + x])) << x << "," << y;
}

TEST(ConvertTextures, SkyByEpisodeOrMapNumber) {
  const Wads wads({Fixture().Bytes()});
  struct Case {
    const char* map;
    const char* sky;
  };
  for (const Case& c : std::vector<Case>{{"MAP01", "SKY1.BM"},
                                         {"map11", "SKY1.BM"},
                                         {"MAP12", "SKY2.BM"},
                                         {"MAP20", "SKY2.BM"},
                                         {"MAP21", "SKY3.BM"},
                                         {"MAP32", "SKY3.BM"},
                                         {"E1M1", "SKY1.BM"},
                                         {"E2M9", "SKY2.BM"},
                                         {"E3M4", "SKY3.BM"},
                                         {"E2M10", "SKY2.BM"},
                                         {"E5M1", "SKY1.BM"},
                                         {"e4m1", "SKY4.BM"},
                                         {"START", "SKY1.BM"}}) {
    const auto r = wadlevel::ConvertTextures(wads.Request({}, {"F_SKY1"}, c.map));
    EXPECT_EQ(r.BmName(SurfaceKind::kFlat, "F_SKY1"), c.sky) << c.map;
    EXPECT_EQ(FileNames(r), std::vector<std::string>{c.sky}) << c.map;
  }
}

TEST(ConvertTextures, LookedUpInTheMapsWadFirstThenTheOthersInOrder) {
  // The map's WAD: its own FLOOR1 and PLAYPAL, no textures. The second: everything.
  // The third: a flat of its own.
  Fixture map;
  map.hasPnames = map.hasTextures = false;
  map.patches.clear();
  map.flats = {{"FLOOR1", samples::FlatLump(9)}};
  std::vector<host::Colour> shifted = DoomPalette();
  for (int i = 0; i < 255; ++i) shifted[i] = LevelColour(LevelIndex(i + 1));
  map.playpal = samples::PlaypalLump(shifted);
  Fixture base;
  Fixture more;
  more.hasPlaypal = more.hasPnames = more.hasTextures = false;
  more.patches.clear();
  more.flats = {{"FLOOR1", samples::FlatLump(20)}, {"EXTRA", samples::FlatLump(4)}};
  const Wads wads({map.Bytes(), base.Bytes(), more.Bytes()});
  const auto r = wadlevel::ConvertTextures(wads.Request({"wall1"}, {"FLOOR1", "extra"}));
  EXPECT_EQ(r.warnings, std::vector<std::string>{});
  // The map's PLAYPAL: colour i drawn as the level's LevelIndex(i + 1).
  EXPECT_EQ(Bm(r, "WALL1.BM").cells[0].image.pixels[0], LevelIndex(1));
  const std::vector<uint8_t> mine = samples::FlatLump(9), extra = samples::FlatLump(4);
  EXPECT_EQ(Bm(r, "FLOOR1.BM").cells[0].image.At(63, 0), LevelIndex(mine[0] + 1));
  EXPECT_EQ(Bm(r, "EXTRA.BM").cells[0].image.At(63, 0), LevelIndex(extra[0] + 1));
}

TEST(ConvertTextures, ColoursOfTheLevelOnly) {
  // PB's colour 255 is the level's glowing colour 7: the nearest level colour by
  // default, 7 itself with every colour allowed. DOOM's colour 0 is a colour, not a hole.
  const Wads wads({Fixture().Bytes()});
  auto request = wads.Request({"HOLEY", "WALL1"}, {});
  const auto level = wadlevel::ConvertTextures(request);
  const uint8_t glow = Bm(level, "HOLEY.BM").cells[0].image.pixels[3];
  EXPECT_GE(glow, 32);
  EXPECT_EQ(Bm(level, "WALL1.BM").cells[0].image.pixels[0], LevelIndex(0));
  request.firstColour = wadlevel::kAllColoursFirst;
  EXPECT_EQ(Bm(wadlevel::ConvertTextures(request), "HOLEY.BM").cells[0].image.pixels[3], 7);
}

TEST(ConvertTextures, WhatNoWadHoldsIsWarnedOfOnceAndGetsTheToolkitsTexture) {
  Fixture f;
  f.pnames.push_back("GONE");
  f.textures.push_back({"PARTLY", 2, 2, {{0, 0, 2}, {0, 1, 0}}});
  f.textures.push_back({"PARTLY2", 2, 2, {{0, 0, 2}}});
  const Wads wads({f.Bytes()});
  const auto r = wadlevel::ConvertTextures(wads.Request(
      {"NOPE", "nope", "PARTLY", "PARTLY2", "NOPE"}, {"NOFLAT", "NOFLAT", "WALL1"}, "MAP15"));
  const std::string wadNames = "(" + wads.Name(0) + ")";
  EXPECT_EQ(
      r.warnings,
      (std::vector<std::string>{
          "texture NOPE is in none of the WADs " + wadNames + ": its surfaces get ~MISSING.BM",
          "flat NOFLAT is in none of the WADs " + wadNames + ": its surfaces get ~MISSING.BM",
          "flat WALL1 is in none of the WADs " + wadNames + ": its surfaces get ~MISSING.BM",
          "patch GONE is in none of the WADs: textures PARTLY, PARTLY2 drawn without it, "
          "transparent where it would be"}));
  EXPECT_EQ(r.counts.missing, 3);
  EXPECT_EQ(r.counts.missingPatches, 1);
  EXPECT_EQ(r.BmName(SurfaceKind::kWall, "NOPE"), "~MISSING.BM");
  const auto missing = Bm(r, "~MISSING.BM");
  EXPECT_EQ(missing.cells[0].image.width, 64);
  EXPECT_EQ(missing.cells[0].image.height, 64);
  EXPECT_NE(missing.cells[0].image.At(0, 0), missing.cells[0].image.At(8, 0));
  // PARTLY: PA's rows over its bottom row, the top row a hole where GONE would be.
  const auto partly = Bm(r, "PARTLY.BM");
  EXPECT_EQ(partly.cells[0].image.pixels,
            (std::vector<uint8_t>{0, 0, static_cast<uint8_t>(LevelIndex(0)),
                                  static_cast<uint8_t>(LevelIndex(1))}));
  EXPECT_EQ(partly.texture.transparent, 0x3E);
  // A missing sky texture is the toolkit's too.
  Fixture noSky;
  noSky.textures.resize(2);
  const Wads skyless({noSky.Bytes()});
  const auto s = wadlevel::ConvertTextures(skyless.Request({}, {"F_SKY1"}, "MAP15"));
  EXPECT_EQ(s.BmName(SurfaceKind::kFlat, "F_SKY1"), "~MISSING.BM");
  EXPECT_EQ(s.warnings,
            std::vector<std::string>{"texture SKY2 (the sky of MAP15) is in none of the WADs (" +
                                     skyless.Name(0) + "): its surfaces get ~MISSING.BM"});
}

// The message of what ConvertTextures throws for the request, "" for nothing.
std::string Fault(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(ConvertTextures, FaultsNameTheWadTheLumpAndWhatIsWrong) {
  struct Case {
    const char* what;
    std::function<void(Fixture&)> change;
    std::string fault;  // after the WAD's name and ": "
  };
  for (const Case& c : std::vector<Case>{
           {"PLAYPAL short", [](Fixture& f) { f.playpal.resize(700); },
            "PLAYPAL: a palette needs 768 bytes, the lump holds 700"},
           {"TEXTURE1 offset outside", [](Fixture& f) { f.textures[0].patches[0].patch = 9; },
            "TEXTURE1: texture 0 (WALL1), patch 0: PNAMES index 9 lies outside PNAMES, which "
            "names 2 patches"},
           {"patch past its lump", [](Fixture& f) { f.patches["PA"].resize(12); },
            "PA: the offsets of its 2 columns run past the end of the lump of 12 bytes"},
           {"flat short", [](Fixture& f) { f.flats[0].second.resize(64); },
            "FLOOR1: a flat needs 4096 bytes (64 x 64), the lump holds 64"},
           {"texture too large", [](Fixture& f) { f.textures[0].height = 5000; },
            "TEXTURE1: texture WALL1 is 2 x 5000 pixels, more than the 4096 either way that is "
            "taken"},
       }) {
    Fixture f;
    c.change(f);
    const Wads wads({f.Bytes()});
    EXPECT_EQ(Fault([&] { wadlevel::ConvertTextures(wads.Request({"WALL1"}, {"FLOOR1"})); }),
              wads.Name(0) + ": " + c.fault)
        << c.what;
  }
  // More bytes than the archive takes: WALL1 (2 x 4) and HOLEY (2 x 2), 32 bytes of
  // header each.
  const Wads fine({Fixture().Bytes()});
  auto request = fine.Request({"WALL1", "HOLEY"}, {});
  request.maxBytes = 32 + 8 + 32 + 3;
  EXPECT_EQ(Fault([&] { wadlevel::ConvertTextures(request); }),
            "HOLEY.BM: the level's textures come to more than the 75 bytes that the archive holds");
  request.maxBytes = 32 + 8 + 32 + 4;
  EXPECT_EQ(wadlevel::ConvertTextures(request).files.size(), 2u);
  // Lumps that no WAD holds.
  Fixture noPlaypal, noPnames;
  noPlaypal.hasPlaypal = false;
  noPnames.hasPnames = false;
  const Wads a({noPlaypal.Bytes(), noPlaypal.Bytes()}), b({noPnames.Bytes()});
  EXPECT_EQ(Fault([&] { wadlevel::ConvertTextures(a.Request({"WALL1"}, {})); }),
            "PLAYPAL: none of the WADs (" + a.Name(0) + ", " + a.Name(1) +
                ") holds it, and the textures are drawn in its colours");
  EXPECT_EQ(Fault([&] { wadlevel::ConvertTextures(b.Request({"WALL1"}, {})); }),
            "PNAMES: none of the WADs (" + b.Name(0) +
                ") holds it, and the textures name their patches by it");
  // A lump past the end of its file: the directory's own error.
  samples::WadWriter w("IWAD");
  w.AddLump("PLAYPAL", Fixture().playpal);
  w.AddEntry("F_START", 0, 0);
  w.AddEntry("FLOOR1", 12, 1 << 20);
  w.AddEntry("F_END", 0, 0);
  const Wads cut({w.Bytes()});
  EXPECT_NE(Fault([&] { wadlevel::ConvertTextures(cut.Request({}, {"FLOOR1"})); }).find("FLOOR1"),
            std::string::npos);
}

TEST(LevelPalette, SixBitLevelsOf768Bytes) {
  std::vector<uint8_t> levels = LevelLevels();
  EXPECT_EQ(wadlevel::ReadLevelPalette(levels, "L.PAL")[40], LevelColour(40));
  struct Case {
    std::function<void(std::vector<uint8_t>&)> change;
    std::string fault;
  };
  for (const Case& c : std::vector<Case>{
           {[](auto& b) { b.pop_back(); },
            "L.PAL: a level's palette is 768 bytes (256 colours of three 6-bit levels), the file "
            "holds 767"},
           {[](auto& b) { b.push_back(0); },
            "L.PAL: a level's palette is 768 bytes (256 colours of three 6-bit levels), the file "
            "holds 769"},
           {[](auto& b) { b[3 * 200 + 2] = 64; },
            "L.PAL: entry 200 has the level 64, above 63: not a palette of 6-bit levels"},
       }) {
    std::vector<uint8_t> bytes = levels;
    c.change(bytes);
    EXPECT_EQ(Fault([&] { wadlevel::ReadLevelPalette(bytes, "L.PAL"); }), c.fault);
  }
}

}  // namespace
