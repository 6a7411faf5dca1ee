// The readers of DOOM's picture lumps (PLAYPAL, PNAMES, TEXTURE1/2, patches) with the
// faults each refuses, and wall textures composited from their patches.
#include "tools/samples/wad_pictures.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/core/byte_reader.h"
#include "wad/flats.h"
#include "wad/patch_picture.h"
#include "wad/picture_error.h"
#include "wad/texture_compose.h"
#include "wad/texture_defs.h"
#include "wad/wad_palette.h"

namespace {

using samples::kNoPixel;
using wad::PictureError;

// A picture as rows of characters: '.' a hole, '0' to '9' and 'A' to 'Z' the indices 0
// to 35.
std::vector<int> Pixels(const std::vector<std::string>& rows) {
  std::vector<int> out;
  for (const std::string& row : rows)
    for (char c : row) out.push_back(c == '.' ? kNoPixel : c <= '9' ? c - '0' : c - 'A' + 10);
  return out;
}

std::vector<uint8_t> Patch(const std::vector<std::string>& rows) {
  return samples::PatchLump(static_cast<int16_t>(rows[0].size()), static_cast<int16_t>(rows.size()),
                            Pixels(rows));
}

// The message of the PictureError that f throws, or "" when it throws none.
std::string Fault(const std::function<void()>& f) {
  try {
    f();
  } catch (const PictureError& e) {
    return e.what();
  }
  return "";
}

void StoreI32(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
  host::StoreU32(bytes.data() + at, static_cast<uint32_t>(v));
}
void StoreI16(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
  bytes[at] = static_cast<uint8_t>(v);
  bytes[at + 1] = static_cast<uint8_t>(v >> 8);
}

TEST(Playpal, PaletteZeroOfAtLeastOnePalette) {
  std::vector<host::Colour> colours(256);
  for (int i = 0; i < 256; ++i)
    colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                  static_cast<uint8_t>(i / 2)};
  std::vector<uint8_t> lump = samples::PlaypalLump(colours);
  lump[768] = 99;  // palette 1 is not palette 0
  EXPECT_EQ(wad::ReadPlaypal(lump), colours);
  const std::vector<uint8_t> one = samples::PlaypalLump(colours, 1);
  EXPECT_EQ(wad::ReadPlaypal(one), colours);

  for (size_t size : {size_t{0}, size_t{767}}) {
    const std::vector<uint8_t> cut(lump.begin(), lump.begin() + static_cast<long>(size));
    EXPECT_EQ(Fault([&] { wad::ReadPlaypal(cut); }),
              "PLAYPAL: a palette needs 768 bytes, the lump holds " + std::to_string(size));
  }
}

TEST(Pnames, NamesUpperCasedAndCutAtTheirEnd) {
  std::vector<uint8_t> lump = samples::PnamesLump({"WALL00_1", "w94_1", "A"});
  lump.push_back(0x55);  // bytes after the last name are not looked at
  EXPECT_EQ(wad::ReadPnames(lump), (std::vector<std::string>{"WALL00_1", "W94_1", "A"}));
}

TEST(Pnames, CountsThatTheLumpCannotHold) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    std::string fault;
  };
  for (const Case& c : std::vector<Case>{
           {"no count", [](auto& b) { b.resize(3); },
            "PNAMES: the lump holds 3 bytes, too few for its count of patch names"},
           {"negative", [](auto& b) { StoreI32(b, 0, -1); },
            "PNAMES: a negative count of patch names (-1)"},
           {"two billion", [](auto& b) { StoreI32(b, 0, 2000000000); },
            "PNAMES: the count of patch names is 2000000000 but the lump of 20 bytes has room for "
            "2"},
           {"last name cut", [](auto& b) { b.pop_back(); },
            "PNAMES: the count of patch names is 2 but the lump of 19 bytes has room for 1"},
       }) {
    std::vector<uint8_t> lump = samples::PnamesLump({"P1", "P2"});
    c.change(lump);
    EXPECT_EQ(Fault([&] { wad::ReadPnames(lump); }), c.fault) << c.what;
  }
}

// Two textures: one of two patches, one of none.
std::vector<wad::TextureDef> TwoTextures() {
  return {{"STARTAN3", 128, 72, {{0, 0, 1}, {-8, 40, 0}}}, {"empty", 64, 128, {}}};
}

TEST(TextureDefs, TexturesAndTheirPatchesInOrder) {
  const std::vector<uint8_t> lump = samples::TextureLump(TwoTextures());
  const auto defs = wad::ReadTextureDefs(lump, "TEXTURE1", 2);
  ASSERT_EQ(defs.size(), 2u);
  EXPECT_EQ(defs[0].name, "STARTAN3");
  EXPECT_EQ(defs[0].width, 128);
  EXPECT_EQ(defs[0].height, 72);
  ASSERT_EQ(defs[0].patches.size(), 2u);
  EXPECT_EQ(defs[0].patches[1].originX, -8);
  EXPECT_EQ(defs[0].patches[1].originY, 40);
  EXPECT_EQ(defs[0].patches[1].patch, 0);
  EXPECT_EQ(defs[1].name, "EMPTY");
  EXPECT_TRUE(defs[1].patches.empty());
}

TEST(TextureDefs, FaultsNameTheLumpTheTextureAndWhatIsWrong) {
  // Offsets of the first texture's fields in TwoTextures' lump: the offsets table is 12
  // bytes, the texture starts at 12.
  constexpr size_t kFirst = 12, kWidth = kFirst + 12, kHeight = kFirst + 14, kCount = kFirst + 20,
                   kFirstIndex = kFirst + 22 + 4, kSecondOffset = 8;
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    std::string fault;
  };
  for (const Case& c : std::vector<Case>{
           {"two billion textures", [](auto& b) { StoreI32(b, 0, INT_MAX); },
            "TEXTURE2: the count of textures is 2147483647 but the lump of 76 bytes has room "
            "for 18"},
           {"negative count", [](auto& b) { StoreI32(b, 0, -3); },
            "TEXTURE2: a negative count of textures (-3)"},
           {"offset past the end", [](auto& b) { StoreI32(b, kSecondOffset, 70); },
            "TEXTURE2: texture 1 at offset 70 lies outside the lump of 76 bytes"},
           {"negative offset", [](auto& b) { StoreI32(b, kSecondOffset, -4); },
            "TEXTURE2: texture 1 at offset -4 lies outside the lump of 76 bytes"},
           {"patches cut", [](auto& b) { StoreI16(b, kCount, 5); },
            "TEXTURE2: texture 0 (STARTAN3): its 5 patches run past the end of the lump"},
           {"negative patch count", [](auto& b) { StoreI16(b, kCount, -1); },
            "TEXTURE2: texture 0 (STARTAN3) has a negative patch count (-1)"},
           {"zero width", [](auto& b) { StoreI16(b, kWidth, 0); },
            "TEXTURE2: texture 0 (STARTAN3) is 0 x 72 pixels; a texture needs at least 1 either "
            "way"},
           {"negative height", [](auto& b) { StoreI16(b, kHeight, -72); },
            "TEXTURE2: texture 0 (STARTAN3) is 128 x -72 pixels; a texture needs at least 1 "
            "either way"},
           {"index past PNAMES", [](auto& b) { StoreI16(b, kFirstIndex, 2); },
            "TEXTURE2: texture 0 (STARTAN3), patch 0: PNAMES index 2 lies outside PNAMES, which "
            "names 2 patches"},
           {"negative index", [](auto& b) { StoreI16(b, kFirstIndex, -1); },
            "TEXTURE2: texture 0 (STARTAN3), patch 0: PNAMES index -1 lies outside PNAMES, which "
            "names 2 patches"},
       }) {
    std::vector<uint8_t> lump = samples::TextureLump(TwoTextures());
    c.change(lump);
    EXPECT_EQ(Fault([&] { wad::ReadTextureDefs(lump, "TEXTURE2", 2); }), c.fault) << c.what;
  }
}

// The patch's pixels as rows, the form Pixels takes.
std::vector<std::string> Rows(const wad::PatchPicture& patch) {
  std::vector<std::string> rows(static_cast<size_t>(patch.height), std::string(patch.width, '.'));
  for (int x = 0; x < patch.width; ++x) {
    const auto& column = patch.columns[static_cast<size_t>(x)];
    for (uint32_t p = column.first; p < column.first + column.count; ++p)
      for (int i = 0; i < patch.posts[p].length; ++i) {
        const int v = patch.pixels[patch.posts[p].pixels + static_cast<size_t>(i)];
        rows[static_cast<size_t>(patch.posts[p].top + i)][static_cast<size_t>(x)] =
            static_cast<char>(v < 10 ? '0' + v : 'A' + v - 10);
      }
  }
  return rows;
}

TEST(Patch, ColumnsOfPostsWithHolesBetween) {
  const std::vector<std::string> rows = {"1..4", "2.55", "..6.", "3.7."};
  const std::vector<uint8_t> bytes = Patch(rows);
  const wad::PatchPicture patch = wad::ReadPatch(bytes, "WALL01");
  EXPECT_EQ(patch.width, 4);
  EXPECT_EQ(patch.height, 4);
  EXPECT_EQ(Rows(patch), rows);
  EXPECT_EQ(patch.columns[0].count, 2u);  // rows 0-1 and row 3
  EXPECT_EQ(patch.columns[1].count, 0u);

  // Posts in any order of rows, and columns that share their bytes.
  std::vector<uint8_t> lump = {2, 0, 2, 0, 0, 0, 0, 0};
  for (uint32_t offset : {16u, 16u}) host::PutU32(lump, offset);
  for (uint8_t b : {1, 1, 0, 9, 0, 0, 1, 0, 8, 0, 0xFF}) lump.push_back(b);
  EXPECT_EQ(Rows(wad::ReadPatch(lump, "P")), (std::vector<std::string>{"88", "99"}));
}

TEST(Patch, FaultsOfHeaderColumnsAndPosts) {
  // A 2 x 3 patch: header, offsets 16 and 24, column 0 one post of rows 0-2 and its end
  // byte at 23, column 1 only its end byte.
  const std::vector<uint8_t> valid = Patch({"1.", "2.", "3."});
  ASSERT_EQ(valid.size(), 25u);
  // Column 0 eight empty posts, column 1 the last seven of them.
  std::vector<uint8_t> overlapping = {2, 0, 3, 0, 0, 0, 0, 0, 16, 0, 0, 0, 20, 0, 0, 0};
  overlapping.resize(16 + 8 * 4, 0);
  overlapping.push_back(0xFF);
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    std::string fault;
  };
  for (const Case& c : std::vector<Case>{
           {"header cut", [](auto& b) { b.resize(7); },
            "P: a patch needs its 8-byte header, the lump holds 7 bytes"},
           {"negative width", [](auto& b) { StoreI16(b, 0, -2); }, "P: the patch is -2 x 3 pixels"},
           {"columns past the lump", [](auto& b) { StoreI16(b, 0, 32767); },
            "P: the offsets of its 32767 columns run past the end of the lump of 25 bytes"},
           {"column outside", [](auto& b) { StoreI32(b, 12, 25); },
            "P: column 1 starts at offset 25, outside the lump of 25 bytes"},
           {"no end byte",
            [](auto& b) {
              b.resize(23);
              StoreI32(b, 12, 16);
            },
            "P: column 0 runs past the end of the lump without its end byte"},
           {"post past the lump", [](auto& b) { b[17] = 200; },
            "P: column 0: the post at offset 16 runs past the end of the lump"},
           {"post past the column", [](auto& b) { b[16] = 1; },
            "P: column 0: the post of rows 1 to 3 runs past the column's 3 rows"},
           {"columns read over each other", [&](auto& b) { b = overlapping; },
            "P: column 1 reads bytes of other columns: the columns together run past the lump's "
            "49 bytes"},
       }) {
    std::vector<uint8_t> lump = valid;
    c.change(lump);
    EXPECT_EQ(Fault([&] { wad::ReadPatch(lump, "P"); }), c.fault) << c.what;
  }
}

// Composited with index i drawn as i + 100, and shown again as rows: '.' a hole.
struct Composition {
  std::vector<std::string> rows;
  bool holes = false;
};

Composition Compose(const wad::TextureDef& def,
                    const std::vector<std::vector<std::string>>& patches) {
  std::vector<wad::PatchPicture> decoded;
  for (const auto& rows : patches) {
    const std::vector<uint8_t> bytes = Patch(rows);
    decoded.push_back(wad::ReadPatch(bytes, "P"));
  }
  wad::ColourTable table;
  for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 100);
  const wad::ComposedTexture t = wad::ComposeTexture(
      def,
      [&](int32_t index) -> const wad::PatchPicture* {
        return static_cast<size_t>(index) < decoded.size() ? &decoded[static_cast<size_t>(index)]
                                                           : nullptr;
      },
      table);
  Composition out;
  out.holes = t.holes;
  for (int y = 0; y < t.image.height; ++y) {
    std::string row;
    for (int x = 0; x < t.image.width; ++x) {
      const int v = t.image.At(x, y);
      row += v == 0 ? '.' : static_cast<char>('0' + v - 100);
    }
    out.rows.push_back(row);
  }
  return out;
}

TEST(ComposeTexture, PatchesInOrderClippedWithHolesKept) {
  const std::vector<std::vector<std::string>> patches = {
      {"11", "11"},           // 0
      {"2.2", ".2.", "2.2"},  // 1: holes show what lies below
      {"3"},                  // 2
  };
  struct Case {
    const char* what;
    std::vector<wad::PatchPlacement> placements;
    std::vector<std::string> rows;
    bool holes;
  };
  for (const Case& c : std::vector<Case>{
           {"one patch", {{1, 1, 0}}, {"....", ".11.", ".11.", "...."}, true},
           {"tiled, covering all",
            {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}},
            {"1111", "1111", "1111", "1111"},
            false},
           {"later over earlier", {{0, 0, 0}, {0, 0, 1}}, {"212.", "12..", "2.2.", "...."}, true},
           {"earlier under later's holes",
            {{1, 1, 1}, {1, 1, 0}},
            {"....", ".112", ".11.", ".2.2"},
            true},
           {"negative origins", {{-1, -1, 1}}, {"2...", ".2..", "....", "...."}, true},
           {"clipped right and bottom",
            {{3, 3, 1}, {-1, 3, 2}},
            {"....", "....", "....", "...2"},
            true},
           {"wholly outside",
            {{4, 0, 0}, {0, -2, 0}, {-2, 0, 0}},
            {"....", "....", "....", "...."},
            true},
           {"a patch found nowhere", {{0, 0, 7}}, {"....", "....", "....", "...."}, true},
       }) {
    const Composition t = Compose({"T", 4, 4, c.placements}, patches);
    EXPECT_EQ(t.rows, c.rows) << c.what;
    EXPECT_EQ(t.holes, c.holes) << c.what;
  }
}

TEST(Flats, LumpsBetweenTheMarkersOfEitherForm) {
  std::vector<wad::LumpEntry> entries;
  for (const auto& [name, size] : std::vector<std::pair<std::string, int32_t>>{
           {"FLOOR0", 4096},  // before any marker
           {"F_START", 0},
           {"F1_START", 0},
           {"FLOOR1", 4096},
           {"EMPTY", 0},
           {"F1_END", 0},
           {"FLOOR2", 4096},
           {"F_END", 0},
           {"PATCH", 300},  // between the ranges
           {"FF_START", 0},
           {"FLOOR3", 4096},
           {"FF_END", 0},
           {"FF_START", 0},
           {"FLOOR4", 4160},
           {"F_END", 0},  // the mixed form some tools write
           {"FLOOR5", 4096},
       })
    entries.push_back({name, 0, size, static_cast<int>(entries.size())});
  std::vector<std::string> names;
  for (const wad::LumpEntry* e : wad::FlatEntries(entries)) names.push_back(e->name);
  EXPECT_EQ(names, (std::vector<std::string>{"FLOOR1", "FLOOR2", "FLOOR3", "FLOOR4"}));
}

TEST(Flats, PixelsAreTheFirst4096Bytes) {
  std::vector<uint8_t> lump = samples::FlatLump(5);
  lump.push_back(1);
  EXPECT_EQ(wad::FlatPixels(lump, "FLAT5").size(), 4096u);
  lump.resize(4095);
  EXPECT_EQ(Fault([&] { wad::FlatPixels(lump, "FLAT5"); }),
            "FLAT5: a flat needs 4096 bytes (64 x 64), the lump holds 4095");
  EXPECT_EQ(PictureError("FLAT5", "bad").InWad("doom.wad").what(),
            std::string("doom.wad: FLAT5: bad"));
}

}  // namespace
