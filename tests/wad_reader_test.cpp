// The front of gorvex in-process: the command tail, the directory search and the
// record windows.
#include <gtest/gtest.h>

#include "levelconv/gorvex_stop.h"
#include "levelconv/lump_window.h"
#include "levelconv/wad_file.h"
#include "levelconv/wad_reading.h"
#include "support/run_program.h"
#include "tools/samples/wad_writer.h"

namespace {

using namespace levelconv;
using samples::WadWriter;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

TEST(CommandTail, TextureSwitchIsLookedForAtOnePlaceOnly) {
  struct Case {
    std::string tail, rest;
    bool taken;
  };
  const std::vector<Case> cases = {
      {"/t MAP07", " MAP07", true},
      {"MAP07 /T", "MAP07 ", true},
      {"MAP07 -t", "MAP07 ", true},
      {"my-maps.wad MAP01 -t", "my-maps.wad MAP01 -t", false},
      {"a-b /t", "a-b ", true},  // with a "/", the "-" is not looked at
      {"/x /t", "/x /t", false},
      {"MAP01 -", "MAP01 -", false},
      {"MAP07/t", "MAP07", true},
      // A T inside a word belongs to a path.
      {"/tmp/maps.wad MAP01 /t", "/tmp/maps.wad MAP01 /t", false},
      {"maps/town.wad E1M1", "maps/town.wad E1M1", false},
      {"my-t.wad E1M1", "my-t.wad E1M1", false},
      {"/tMAP07", "/tMAP07", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    std::string tail = c.tail;
    EXPECT_EQ(TakeTextureSwitch(tail), c.taken) << c.tail;
    EXPECT_EQ(tail, c.rest) << c.tail;
  }
}

TEST(CommandTail, ArgumentsAndNames) {
  EXPECT_EQ(SplitArguments("  a  b "), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitArguments(""), std::vector<std::string>{});
  const std::vector<std::pair<std::string, std::string>> names = {
      {"doom", "doom.wad"},           {"doom2.wad", "doom2.wad"},
      {"maps.w", "maps.w"},           {"mywad", "mywad.wad"},
      {"a.b/mywad", "a.b/mywad.wad"}, {"x.", "x."},
      {".wadx", ".wadx.wad"},         {"", ".wad"}};
  for (const auto& [in, out] : names) EXPECT_EQ(CompleteWadName(in), out) << in;

  Gorvex g;
  ReadCommandLine(g, "/t mywad map01abcdefgh");
  EXPECT_TRUE(g.KeepTextures);
  EXPECT_EQ(g.WadName, "mywad.wad");
  EXPECT_EQ(g.MapName, "map01abc");  // upper-cased only once the WAD is open
  Gorvex d;
  ReadCommandLine(d, "e1m1");
  EXPECT_FALSE(d.KeepTextures);
  EXPECT_EQ(d.WadName, "doom2.wad");
  EXPECT_EQ(d.MapName, "e1m1");
}

class WadDirectory : public ::testing::Test {
 protected:
  void Open(const std::vector<uint8_t>& bytes) {
    WriteBytes(dir / "t.wad", bytes);
    ASSERT_TRUE(OpenWadFile(wad, dir / "t.wad"));
  }
  ScratchDir dir;
  WadFile wad;
};

TEST_F(WadDirectory, FindLumpSearchesOnFromItsLastFind) {
  WadWriter w;
  for (const char* name : {"MAP01", "THINGS", "MAP02", "THINGS", "map03", "LONGNAME", "THINGS"})
    w.AddLump(name, {1, 2, 3});
  Open(w.Bytes());
  ASSERT_TRUE(FindLump(wad, "MAP02", false));
  EXPECT_EQ(wad.index, 2);
  ASSERT_TRUE(FindLump(wad, "THINGS", true));
  EXPECT_EQ(wad.index, 3);
  EXPECT_EQ(wad.entry.size, 3);
  ASSERT_TRUE(FindLump(wad, "THINGS", true));  // the search starts on the entry it found
  EXPECT_EQ(wad.index, 3);
  ASSERT_TRUE(FindLump(wad, "THINGS", false));
  EXPECT_EQ(wad.index, 1);
  EXPECT_FALSE(FindLump(wad, "MAP03", false));      // case matters
  ASSERT_TRUE(FindLump(wad, "LONGNAMEXY", false));  // cut to 8
  EXPECT_EQ(wad.index, 5);
  EXPECT_FALSE(FindLump(wad, "MAP02", true));
}

TEST_F(WadDirectory, ADirectoryRunningPastTheEndOfTheFileEndsTheSearch) {
  WadWriter w;
  w.AddLump("MAP01", {});
  Open(w.Bytes(2000000000));
  EXPECT_TRUE(FindLump(wad, "MAP01", false));
  EXPECT_FALSE(FindLump(wad, "MAP02", false));
  Open(WadWriter().Bytes(-5));
  EXPECT_FALSE(FindLump(wad, "MAP01", false));
}

class Windows : public ::testing::Test {
 protected:
  // VERTEXES of n records, vertex i at (i, -i), then `extra` bytes of a partial record.
  void Load(int n, int extra = 0) {
    std::vector<samples::WadVertex> v;
    for (int i = 0; i < n; ++i) v.push_back({static_cast<int16_t>(i), static_cast<int16_t>(-i)});
    std::vector<uint8_t> lump = samples::VertexesLump(v);
    lump.resize(lump.size() + static_cast<size_t>(extra), 0x55);
    WadWriter w;
    w.AddLump("MAP01", {});
    w.AddLump("VERTEXES", lump);
    WriteBytes(dir / "v.wad", w.Bytes());
    ASSERT_TRUE(OpenWadFile(g.wad, dir / "v.wad"));
    g.MapName = "MAP01";
    LoadMapLump(g, g.vertexes, kVertexes);
  }
  int16_t X(int i) { return VertexAt(g, i).x; }
  std::string StopMessage(int i) {
    try {
      RecordAt(g.vertexes, i);
    } catch (const GorvexStop& stop) {
      return stop.message;
    }
    return "";
  }
  ScratchDir dir;
  Gorvex g;
};

TEST_F(Windows, AWindowStartsAtTheRecordThatMovedIt) {
  Load(5000);
  EXPECT_EQ(RecordCount(g.vertexes), 5000);
  EXPECT_EQ(g.vertexes.reads, 1);
  EXPECT_EQ(X(0), 0);
  EXPECT_EQ(X(1999), 1999);
  EXPECT_EQ(g.vertexes.reads, 1);
  EXPECT_EQ(X(2500), 2500);
  EXPECT_EQ(g.vertexes.first, 2500);
  EXPECT_EQ(X(2499), 2499);  // one record back: read again, from there
  EXPECT_EQ(g.vertexes.first, 2499);
  EXPECT_EQ(g.vertexes.reads, 3);
  EXPECT_EQ(X(4498), 4498);
  EXPECT_EQ(g.vertexes.reads, 3);
  EXPECT_EQ(VertexAt(g, 4999).y, -4999);  // the last record, read alone
  EXPECT_EQ(g.vertexes.first, 4999);
  EXPECT_EQ(g.vertexes.reads, 4);
}

TEST_F(Windows, IndicesOutsideTheLumpStopTheRun) {
  Load(3, 2);  // a partial record at the end is no record
  EXPECT_EQ(RecordCount(g.vertexes), 3);
  EXPECT_EQ(X(2), 2);
  EXPECT_EQ(StopMessage(3), "Record 3 is outside VERTEXES, which holds 3 records");
  EXPECT_EQ(StopMessage(-1), "Record -1 is outside VERTEXES, which holds 3 records");
  EXPECT_EQ(StopMessage(32767), "Record 32767 is outside VERTEXES, which holds 3 records");
  // Inside the window's capacity but past the lump: never the buffer's stale bytes.
  EXPECT_EQ(StopMessage(1999), "Record 1999 is outside VERTEXES, which holds 3 records");
}

TEST_F(Windows, AnEmptyLumpHasNoRecords) {
  Load(0);
  EXPECT_EQ(RecordCount(g.vertexes), 0);
  EXPECT_EQ(StopMessage(0), "Record 0 is outside VERTEXES, which holds 0 records");
}

}  // namespace
