// Every map of both Freedoom IWADs, with and without /t: the level must be sound (see
// lev_check.h) and equal, byte for byte, to the level that the converter's scan of
// every linedef for every sector gives, computed here over the whole lumps.
#include "support/freedoom_maps.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/core/byte_reader.h"
#include "host/core/dos_files.h"
#include "level/lev_writer.h"
#include "levelconv/gorvex_run.h"
#include "levelconv/texture_list.h"
#include "support/gorvex_in_process.h"
#include "support/lev_check.h"
#include "support/run_program.h"
#include "wad/map_records.h"

namespace {

using namespace levelconv;
using namespace wad;
using testing_support::MapCase;

// The map's four lumps, read whole.
struct WholeMap {
  std::vector<MapVertex> vertices;
  std::vector<MapLinedef> linedefs;
  std::vector<MapSidedef> sidedefs;
  std::vector<MapSector> sectors;
};

// Finds the map's marker in the WAD directory and decodes the four lumps that follow it. A lump
// that is not found ends up as an empty list.
WholeMap ReadWholeMap(const std::string& path, const std::string& mapName) {
  host::InFile file;
  EXPECT_TRUE(file.Open(path));
  // A WAD header is 12 bytes: a four-byte mark, the number of directory entries at 4 and the
  // directory's offset at 8. An entry is 16 bytes: offset at 0, size at 4, name at 8.
  std::vector<uint8_t> header = file.ReadZeroFilled(0, 12);
  int32_t count = host::LoadI32(header.data() + 4);
  int32_t offset = host::LoadI32(header.data() + 8);
  std::vector<uint8_t> dir = file.ReadZeroFilled(offset, static_cast<size_t>(count) * 16);
  host::ByteView d(dir);
  std::map<std::string, std::vector<uint8_t>> lumps;
  int marker = -1;
  for (int i = 0; i < count; ++i) {
    std::string name = d.Name(i * 16 + 8, 8).value();
    if (marker < 0 && name == mapName) marker = i;
    bool wanted =
        name == "VERTEXES" || name == "LINEDEFS" || name == "SIDEDEFS" || name == "SECTORS";
    // Every map repeats these lump names, so only the first of each name after the marker counts.
    // Without the last test a later map's lumps would replace them.
    if (marker >= 0 && wanted && !lumps.count(name))
      lumps[name] = file.ReadZeroFilled(d.I32(i * 16).value(),
                                        static_cast<size_t>(d.I32(i * 16 + 4).value()));
  }
  WholeMap m;
  auto each = [&](const char* name, int size, auto decode, auto& out) {
    host::ByteView lump(lumps[name]);
    // An incomplete record at the end is dropped: with a size of 4, a lump of 10 bytes gives two
    // records.
    for (int64_t at = 0; at + size <= static_cast<int64_t>(lump.size()); at += size)
      out.push_back(decode(lump.Sub(at, size)));
  };
  each("VERTEXES", kVertexSize, DecodeVertex, m.vertices);
  each("LINEDEFS", kLinedefSize, DecodeLinedef, m.linedefs);
  each("SIDEDEFS", kSidedefSize, DecodeSidedef, m.sidedefs);
  each("SECTORS", kSectorSize, DecodeSector, m.sectors);
  return m;
}

// The conversion as its steps read: every linedef scanned for every sector.
std::string ScanEveryLinedef(const WholeMap& m, bool keep) {
  TextureList list;
  list.keepTextures = keep;
  struct Numbers {
    int left = -1, right = -1;
  };
  const size_t lines = m.linedefs.size();
  std::vector<Numbers> table(lines);
  int sectorCount = static_cast<int>(m.sectors.size());
  for (const MapSector& s : m.sectors) {
    AddTexture(list, s.floorTexture);
    AddTexture(list, s.ceilingTexture);
  }
  auto sectorOf = [&](int16_t side) { return m.sidedefs.at(static_cast<size_t>(side)).sector; };
  // The sector each side faces (-2 for an absent side, which faces none), looked up once
  // so that the scans below stay cheap.
  std::vector<int> rightSector, leftSector;
  for (const MapLinedef& l : m.linedefs) {
    rightSector.push_back(l.right == -1 ? -2 : sectorOf(l.right));
    leftSector.push_back(l.left == -1 ? -2 : sectorOf(l.left));
  }
  for (int s = 0; s < sectorCount; ++s) {
    int k = 0;
    auto number = [&](int& wall, int16_t side) {
      wall = k++;
      const MapSidedef& sd = m.sidedefs[static_cast<size_t>(side)];
      AddTexture(list, sd.upper);
      AddTexture(list, sd.middle);
      AddTexture(list, sd.lower);
    };
    // Plain pointers keep this scan quick in unoptimised builds.
    const int* right = rightSector.data();
    const int* left = leftSector.data();
    for (size_t j = 0; j < lines; ++j) {
      if (right[j] == s) number(table[j].right, m.linedefs[j].right);
      if (left[j] == s) number(table[j].left, m.linedefs[j].left);
    }
  }
  level::StringSink sink;
  level::LevWriter writer(sink);
  writer.Begin(GorvexHeader(), LevTextures(list), sectorCount);
  auto units = [](int16_t v) { return v / 8.0; };
  for (int s = 0; s < sectorCount; ++s) {
    level::LevSector b;
    std::vector<std::pair<int16_t, int16_t>> corners;  // the vertices in DOOM units
    const MapSector& sec = m.sectors[static_cast<size_t>(s)];
    b.number = s;
    b.ambient = static_cast<uint8_t>(static_cast<uint16_t>(sec.light) >> 3);
    b.floorTexture = TextureIndex(list, sec.floorTexture);
    b.ceilingTexture = TextureIndex(list, sec.ceilingTexture);
    b.floorTail = b.ceilingTail = 2;
    int16_t ceiling = static_cast<int16_t>(-sec.ceilingHeight);
    b.floorAltitude = units(static_cast<int16_t>(-sec.floorHeight));
    b.flags = sec.ceilingTexture == "F_SKY1" ? 9 : 0;
    auto addVertex = [&](int16_t index) {
      const MapVertex& v = m.vertices.at(static_cast<size_t>(index));
      for (size_t i = 0; i < corners.size(); ++i)
        if (corners[i].first == v.x && corners[i].second == v.y) return static_cast<int>(i);
      corners.push_back({v.x, v.y});
      b.vertices.push_back({units(v.x), units(v.y)});
      return static_cast<int>(corners.size()) - 1;
    };
    auto addWall = [&](int a, int c, const MapSidedef& sd, const MapLinedef& l, int adjoin,
                       int mirror) {
      level::LevWall w;
      w.left = a;
      w.right = c;
      w.middle = TextureIndex(list, sd.middle);
      w.top = TextureIndex(list, sd.upper);
      w.bottom = TextureIndex(list, sd.lower);
      w.middleOffsets = w.topOffsets =
          w.bottomOffsets = {units(sd.xOffset), units(static_cast<int16_t>(-sd.yOffset))};
      w.adjoin = w.walk = adjoin;
      w.mirror = mirror;
      if (l.flags & 1) w.thirdFlags |= 2;
      if (l.flags & 2) w.thirdFlags |= 4;
      if ((l.flags & 4) && sd.middle != "-") w.firstFlags |= 1;
      if (l.flags & 32) w.firstFlags |= 16384;
      if (l.flags & 128) w.firstFlags |= 1024;
      if (l.flags & 256) w.firstFlags |= 2048;
      b.walls.push_back(w);
    };
    const int* right = rightSector.data();
    const int* left = leftSector.data();
    for (size_t j = 0; j < lines; ++j) {
      if (right[j] != s && left[j] != s) continue;
      const MapLinedef& l = m.linedefs[j];
      bool hasRight = l.right != -1, hasLeft = l.left != -1;
      if (rightSector[j] == s) {
        int a = addVertex(l.start), c = addVertex(l.end);
        addWall(a, c, m.sidedefs[static_cast<size_t>(l.right)], l, hasLeft ? leftSector[j] : -1,
                hasLeft ? table[j].left : -1);
      }
      if (leftSector[j] == s) {
        if (l.special == 1 && !(b.flags & 2)) {
          b.flags |= 2;
          ceiling = static_cast<int16_t>(ceiling - 64);
        }
        int a = addVertex(l.start), c = addVertex(l.end);
        addWall(c, a, m.sidedefs[static_cast<size_t>(l.left)], l, hasRight ? rightSector[j] : -1,
                hasRight ? table[j].right : -1);
      }
    }
    b.ceilingAltitude = units(ceiling);
    writer.Sector(b);
  }
  writer.End();
  return sink.Text();
}

// The console lines of a run over n sectors.
std::string ExpectedConsole(int n, bool keep) {
  std::string progress;
  char line[24];
  // The progress text is built once and used twice, as both passes count through the sectors. The
  // carriage return puts each number over the last one.
  for (int s = 0; s < n; ++s) {
    std::snprintf(line, sizeof line, "Sector %4d\r", s);
    progress += line;
  }
  return std::string(keep ? "Creating texture and wall lists...\n" : "Creating wall list...\n") +
         progress + "\nAssembling sectors...\n" + progress;
}

class FreedoomMap : public ::testing::TestWithParam<MapCase> {};

TEST_P(FreedoomMap, ConvertsSoundlyAndAsTheScanOfEveryLinedef) {
  const MapCase& c = GetParam();
  std::string path = c.Path();
  ASSERT_TRUE(testing_support::FileExistsOnHost(path)) << path << " (package freedoom) is missing";
  auto run = testing_support::ConvertInProcess(c.Arguments());
  ASSERT_EQ(run.status, 0) << run.console;

  testing_support::LevFile parsed;
  // The check also fills parsed, whose sectors, walls and textures are counted below.
  std::vector<std::string> problems = testing_support::CheckLevel(run.level, &parsed);
  for (const std::string& p : problems) ADD_FAILURE() << p;

  WholeMap whole = ReadWholeMap(path, c.map);
  ASSERT_FALSE(whole.sectors.empty());
  EXPECT_EQ(parsed.sectors.size(), whole.sectors.size());
  size_t sides = 0;
  // A one-sided linedef adds 1 and a two-sided one 2.
  for (const MapLinedef& l : whole.linedefs) sides += (l.right != -1) + (l.left != -1);
  size_t walls = 0;
  for (const auto& s : parsed.sectors) walls += s.walls.size();
  EXPECT_EQ(walls, sides) << "every side of these maps faces a sector and is one wall";
  // When textures are not kept, the list has two entries whatever the map uses.
  if (!c.keepTextures) {
    EXPECT_EQ(parsed.textures.size(), 2u);
  }

  EXPECT_EQ(run.console, ExpectedConsole(static_cast<int>(whole.sectors.size()), c.keepTextures));
  // Compared as a whole only when equal lines fail to show it: the first difference.
  std::string expected = ScanEveryLinedef(whole, c.keepTextures);
  if (run.level != expected) {
    size_t at = 0;
    while (at < expected.size() && at < run.level.size() && expected[at] == run.level[at]) ++at;
    // Both texts agree before the difference, so a line start found in one serves for the other as
    // well. With no newline before it, the excerpt begins at 0.
    size_t from = run.level.rfind('\n', at) == std::string::npos ? 0 : run.level.rfind('\n', at);
    ADD_FAILURE() << "first difference at byte " << at << ":\n got: " << run.level.substr(from, 200)
                  << "\nwant: " << expected.substr(from, 200);
  }
}

INSTANTIATE_TEST_SUITE_P(AllMaps, FreedoomMap,
                         ::testing::ValuesIn(testing_support::AllFreedoomMaps()),
                         testing_support::MapCaseName);

}  // namespace
