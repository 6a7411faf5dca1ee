// The front of gorvex in-process: the command line, the directory search and the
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

// The accepted form is two characters, a slash or hyphen followed by t in either case.
// ReadCommandLine depends on this narrow match, since any argument that is not the switch counts
// as a name.
TEST(CommandLine, TheSwitchIsAnArgumentOfItsOwn) {
  for (const char* arg : {"/t", "-t", "/T", "-T"}) EXPECT_TRUE(IsTextureSwitch(arg)) << arg;
  // These are near misses: a missing half, a doubled character, surrounding blanks, a backslash,
  // and a slash with a real tab. Paths such as /tmp/maps.wad and names such as my-t.wad have to
  // stay usable as WAD names.
  for (const char* arg : {"", "/", "-", "t", "/x", "--t", "/tt", " /t", "/t ", "MAP07/t", "-tmap01",
                          "/tmp/maps.wad", "my-t.wad", "\\t", "/\t"})
    EXPECT_FALSE(IsTextureSwitch(arg)) << arg;
}

// Each case reads its arguments into a fresh Gorvex. A row with an empty wad stands for the usage
// stop, so the catch block first checks that a stop was expected at all.
TEST(CommandLine, SwitchAnywhereAndOneOrTwoNames) {
  struct Case {
    std::vector<std::string> args;
    bool keep;
    std::string wad, map;  // wad empty: the usage text
  };
  // One name is the map and takes doom2.wad; two names are WAD, then map. In the second row the
  // switch drops out, mywad gains .wad, and map01abcdefgh is cut to the eight characters map01abc.
  // An empty argument still counts as a name and becomes .wad. The last row has three names,
  // because /x is not the switch, and so ends in the usage text.
  const std::vector<Case> cases = {
      {{"e1m1"}, false, "doom2.wad", "e1m1"},  // upper-cased only once the WAD is open
      {{"/t", "mywad", "map01abcdefgh"}, true, "mywad.wad", "map01abc"},
      {{"mywad", "-T", "MAP02"}, true, "mywad.wad", "MAP02"},
      {{"my-maps.wad", "MAP01", "-t"}, true, "my-maps.wad", "MAP01"},
      {{"/tmp/maps.wad", "MAP01", "/t"}, true, "/tmp/maps.wad", "MAP01"},
      {{"maps/town", "E1M1"}, false, "maps/town.wad", "E1M1"},
      {{"my maps/boss level", "MAP03"}, false, "my maps/boss level.wad", "MAP03"},
      {{"MAP07/t"}, false, "doom2.wad", "MAP07/t"},
      {{"-t", "/T", "MAP07"}, true, "doom2.wad", "MAP07"},
      {{"", "MAP01"}, false, ".wad", "MAP01"},
      {{}, false, "", ""},
      {{"/t"}, true, "", ""},
      {{"a", "b", "c"}, false, "", ""},
      {{"/x", "MAP01", "/t", "z"}, true, "", ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Brackets keep empty arguments and embedded blanks visible in a failure message.
    for (const auto& a : c.args) shown += "[" + a + "]";
    Gorvex g;
    try {
      ReadCommandLine(g, c.args);
      EXPECT_EQ(g.WadName, c.wad) << shown;
      EXPECT_EQ(g.MapName, c.map) << shown;
    } catch (const host::Stop& stop) {
      EXPECT_EQ(c.wad, "") << shown;
      EXPECT_EQ(stop.status, kStatusUsage) << shown;
      // The stop carries its text without the final newline that kUsageText has.
      EXPECT_EQ(stop.text + "\n", kUsageText) << shown;
    }
    // Checked on both paths: a lone /t ends in the usage text, yet the switch has already been
    // recorded by then.
    EXPECT_EQ(g.KeepTextures, c.keep) << shown;
  }
}

TEST(CommandLine, WadNamesAreCompletedOnlyWithoutAnExtension) {
  // A dot in a directory part is no extension, so a.b/mywad is completed. A trailing dot counts as
  // one, so x. stays as it is, while a leading dot does not, so .wadx becomes .wadx.wad.
  const std::vector<std::pair<std::string, std::string>> names = {
      {"doom", "doom.wad"},           {"doom2.wad", "doom2.wad"},
      {"maps.w", "maps.w"},           {"mywad", "mywad.wad"},
      {"a.b/mywad", "a.b/mywad.wad"}, {"x.", "x."},
      {".wadx", ".wadx.wad"},         {"", ".wad"}};
  for (const auto& [in, out] : names) EXPECT_EQ(CompleteWadName(in), out) << in;
}

class WadDirectory : public ::testing::Test {
 protected:
  // May be called twice in one test: the second call overwrites t.wad and opens it into the same
  // WadFile.
  void Open(const std::vector<uint8_t>& bytes) {
    WriteBytes(dir / "t.wad", bytes);
    ASSERT_TRUE(OpenWadFile(wad, dir / "t.wad"));
  }
  ScratchDir dir;
  WadFile wad;
};

// With true as its last argument FindLump goes on from wad.index; with false it starts at the
// first entry. The three THINGS lumps at 1, 3 and 6 tell the two apart.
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
  // The last find left the index at 5, and MAP02 lies behind it at 2.
  EXPECT_FALSE(FindLump(wad, "MAP02", true));
}

// The file holds a single lump. An entry that is really there is still found, and the search for a
// missing name returns false instead of stopping the run. With -5 not even MAP01 is found.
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
    // LoadMapLump is handed only g, the window and kVertexes, so the open WAD and the map name
    // must be in g before the call.
    g.MapName = "MAP01";
    LoadMapLump(g, g.vertexes, kVertexes);
  }
  // Load gives vertex i the x value i, so the result tells which record was really delivered.
  int16_t X(int i) { return VertexAt(g, i).x; }
  // Returns the text of the stop, or an empty string when the record could be read.
  std::string StopMessage(int i) {
    try {
      RecordAt(g.vertexes, i);
    } catch (const host::Stop& stop) {
      return stop.text;
    }
    return "";
  }
  ScratchDir dir;
  Gorvex g;
};

// The reads counter shows when the window moves. The load itself counts as read 1 and serves
// records 0 to 1999; 2500 causes read 2, 2499 read 3, which also serves 4498, and 4999 read 4.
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
  // Three vertices of 4 bytes plus 2 spare bytes make 14 bytes, which is still 3 whole records.
  Load(3, 2);  // a partial record at the end is no record
  EXPECT_EQ(RecordCount(g.vertexes), 3);
  EXPECT_EQ(X(2), 2);
  EXPECT_EQ(StopMessage(3), "Record 3 is outside VERTEXES, which holds 3 records");
  EXPECT_EQ(StopMessage(-1), "Record -1 is outside VERTEXES, which holds 3 records");
  EXPECT_EQ(StopMessage(32767), "Record 32767 is outside VERTEXES, which holds 3 records");
  // Inside the window's capacity but past the lump: never the buffer's stale bytes.
  EXPECT_EQ(StopMessage(1999), "Record 1999 is outside VERTEXES, which holds 3 records");
}

// A lump of size zero loads without a stop; only asking for a record stops the run, and index 0 is
// already outside.
TEST_F(Windows, AnEmptyLumpHasNoRecords) {
  Load(0);
  EXPECT_EQ(RecordCount(g.vertexes), 0);
  EXPECT_EQ(StopMessage(0), "Record 0 is outside VERTEXES, which holds 0 records");
}

}  // namespace
