// The WAD directory, read once: its faults, the lookups by name, lumps read whole or
// through a record window, and the map records.
#include "wad/wad_directory.h"

#include <gtest/gtest.h>

#include "support/run_program.h"
#include "tools/samples/wad_writer.h"
#include "wad/lump_window.h"
#include "wad/map_records.h"

namespace {

using samples::WadWriter;
using testing_support::ScratchDir;
using testing_support::WriteBytes;
using wad::LumpError;
using wad::LumpFault;
using wad::WadDirectory;

class Directory : public ::testing::Test {
 protected:
  WadDirectory Open(const std::vector<uint8_t>& bytes) {
    WriteBytes(dir / "t.wad", bytes);
    return WadDirectory::Open(dir / "t.wad");
  }
  // The fault that opening the bytes gives, with its message.
  std::pair<LumpFault, std::string> Refused(const std::vector<uint8_t>& bytes) {
    try {
      Open(bytes);
    } catch (const LumpError& e) {
      return {e.Fault(), e.what()};
    }
    ADD_FAILURE() << "opened";
    return {};
  }
  ScratchDir dir;
};

TEST_F(Directory, OpenRefusesWhatIsNoWholeWad) {
  const std::string name = dir / "t.wad";
  WadWriter one;
  one.AddLump("MAP01", {1, 2, 3});
  std::vector<uint8_t> cut = one.Bytes();
  cut.resize(cut.size() - 1);  // the last byte of the directory
  std::vector<uint8_t> farOffset = one.Bytes();
  farOffset[8] = 0xff;  // the directory offset past the end
  farOffset[9] = 0xff;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    LumpFault fault;
    std::string message;
  } cases[] = {
      {"another format",
       {'W', 'A', 'D', '2', 0, 0, 0, 0, 12, 0, 0, 0},
       LumpFault::kNotWad,
       name + ": not a WAD file"},
      {"shorter than its identification",
       {'P', 'W'},
       LumpFault::kNotWad,
       name + ": not a WAD file"},
      {"cut inside the directory", cut, LumpFault::kDirectoryOutside,
       name + ": the file is cut short: its directory (entry count 1, offset 15) lies outside "
              "the file of 30 bytes"},
      {"a count of two billion", one.Bytes(2000000000), LumpFault::kDirectoryOutside, ""},
      {"a negative count", one.Bytes(-5), LumpFault::kDirectoryOutside, ""},
      {"the directory past the end", farOffset, LumpFault::kDirectoryOutside, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [fault, message] = Refused(c.bytes);
    EXPECT_EQ(fault, c.fault);
    if (!c.message.empty()) {
      EXPECT_EQ(message, c.message);
    }
  }
  try {
    WadDirectory::Open(dir / "none.wad");
    ADD_FAILURE() << "opened a missing file";
  } catch (const LumpError& e) {
    EXPECT_EQ(e.Fault(), LumpFault::kCannotOpen);
    EXPECT_EQ(e.Reason(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(e.Wad(), dir / "none.wad");
  }
}

TEST_F(Directory, ShortOrEmptyWadsHaveNoEntries) {
  EXPECT_TRUE(Open({'P', 'W', 'A', 'D'}).Entries().empty());  // the rest of the header reads as 0
  WadDirectory empty = Open(WadWriter("IWAD").Bytes());
  EXPECT_TRUE(empty.Entries().empty());
  EXPECT_EQ(empty.Find("MAP01"), nullptr);
  EXPECT_EQ(empty.FindFrom("MAP01", 0), std::nullopt);
}

TEST_F(Directory, LookupsByName) {
  WadWriter w;
  for (const char* name : {"MAP01", "THINGS", "MAP02", "THINGS", "map03", "LONGNAME", "THINGS"})
    w.AddLump(name, {1, 2, 3});
  WadDirectory d = Open(w.Bytes());
  ASSERT_EQ(d.Entries().size(), 7u);
  EXPECT_EQ(d.Entries()[5].name, "LONGNAME");
  EXPECT_EQ(d.Entries()[5].index, 5);
  EXPECT_EQ(d.Entries()[1].size, 3);
  ASSERT_NE(d.Find("THINGS"), nullptr);
  EXPECT_EQ(d.Find("THINGS")->index, 6);  // the last one wins
  struct Case {
    const char* name;
    int start;
    std::optional<int> found;
  } cases[] = {
      {"THINGS", 0, 1},          {"THINGS", 1, 1},  // at or after start
      {"THINGS", 2, 3},          {"THINGS", 4, 6},           {"THINGS", 7, std::nullopt},
      {"MAP02", 0, 2},           {"MAP03", 0, std::nullopt},  // case matters
      {"LONGNAMEXY", 0, 5},                                   // cut to 8
      {"LONG", 0, std::nullopt}, {"", 0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(d.FindFrom(c.name, c.start), c.found) << c.name << c.start;
  EXPECT_EQ(d.Find("MAP3"), nullptr);
}

TEST_F(Directory, LumpsAreReadOnlyWhenTheyLieInsideTheFile) {
  WadWriter w;
  w.AddLump("DATA", {7, 8, 9});
  w.AddEntry("EMPTY", 1 << 30, 0);  // an empty lump lies anywhere
  w.AddEntry("PAST", 12, 100);
  w.AddEntry("NEGATIVE", -4, 2);
  w.AddEntry("BACKWARD", 12, -1);
  WadDirectory d = Open(w.Bytes());
  EXPECT_EQ(d.ReadLump(*d.Find("DATA")), (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_TRUE(d.ReadLump(*d.Find("EMPTY")).empty());
  for (const char* name : {"PAST", "NEGATIVE", "BACKWARD"}) {
    try {
      d.ReadLump(*d.Find(name));
      ADD_FAILURE() << name << " was read";
    } catch (const LumpError& e) {
      EXPECT_EQ(e.Fault(), LumpFault::kLumpOutside);
      EXPECT_EQ(e.Lump(), name);
      EXPECT_EQ(std::string(e.what()).rfind(dir / "t.wad" + ": " + name + ": the lump (", 0), 0u)
          << e.what();
    }
  }
}

class Window : public ::testing::Test {
 protected:
  // VERTEXES of n records, vertex i at (i, -i), then `extra` bytes of a partial record.
  void Load(int n, int extra = 0) {
    std::vector<samples::WadVertex> v;
    for (int i = 0; i < n; ++i) v.push_back({static_cast<int16_t>(i), static_cast<int16_t>(-i)});
    std::vector<uint8_t> lump = samples::VertexesLump(v);
    lump.resize(lump.size() + static_cast<size_t>(extra), 0x55);
    WadWriter w;
    w.AddLump("VERTEXES", lump);
    WriteBytes(dir / "v.wad", w.Bytes());
    directory.emplace(WadDirectory::Open(dir / "v.wad"));
    window = wad::LumpWindow(*directory, wad::kVertexes, directory->Entries()[0]);
  }
  int16_t X(int i) { return wad::DecodeVertex(window.At(i)).x; }
  std::string Refusal(int i) {
    try {
      window.At(i);
    } catch (const wad::RecordError& e) {
      EXPECT_EQ(e.Index(), i);
      return e.Detail();
    }
    return "";
  }
  ScratchDir dir;
  std::optional<WadDirectory> directory;
  wad::LumpWindow window;
};

TEST_F(Window, StartsAtTheRecordThatMovedIt) {
  Load(5000);
  EXPECT_EQ(window.Count(), 5000);
  EXPECT_EQ(window.Reads(), 1);
  EXPECT_EQ(X(0), 0);
  EXPECT_EQ(X(1999), 1999);
  EXPECT_EQ(window.Reads(), 1);
  EXPECT_EQ(X(2500), 2500);
  EXPECT_EQ(window.First(), 2500);
  EXPECT_EQ(X(2499), 2499);  // one record back: read again, from there
  EXPECT_EQ(window.First(), 2499);
  EXPECT_EQ(window.Reads(), 3);
  EXPECT_EQ(X(4498), 4498);
  EXPECT_EQ(window.Reads(), 3);
  EXPECT_EQ(wad::DecodeVertex(window.At(4999)).y, -4999);  // the last record, read alone
  EXPECT_EQ(window.First(), 4999);
  EXPECT_EQ(window.Reads(), 4);
}

TEST_F(Window, IndicesOutsideTheLumpAreRefused) {
  Load(3, 2);  // a partial record at the end is no record
  EXPECT_EQ(window.Count(), 3);
  EXPECT_EQ(X(2), 2);
  EXPECT_EQ(Refusal(3), "record 3 is outside VERTEXES, which holds 3 records");
  EXPECT_EQ(Refusal(-1), "record -1 is outside VERTEXES, which holds 3 records");
  EXPECT_EQ(Refusal(32767), "record 32767 is outside VERTEXES, which holds 3 records");
  // Inside the window's capacity but past the lump: never the buffer's stale bytes.
  EXPECT_EQ(Refusal(1999), "record 1999 is outside VERTEXES, which holds 3 records");
  Load(0);
  EXPECT_EQ(window.Count(), 0);
  EXPECT_EQ(Refusal(0), "record 0 is outside VERTEXES, which holds 0 records");
}

TEST_F(Window, ALumpOutsideTheFileGetsNoWindow) {
  WadWriter w;
  w.AddEntry("SIDEDEFS", 100, 300000);
  w.AddEntry("SECTORS", 12, -26);  // a negative size: no records
  WriteBytes(dir / "s.wad", w.Bytes());
  WadDirectory d = WadDirectory::Open(dir / "s.wad");
  EXPECT_THROW(wad::LumpWindow(d, wad::kSidedefs, d.Entries()[0]), LumpError);
  EXPECT_EQ(wad::LumpWindow(d, wad::kSectors, d.Entries()[1]).Count(), 0);
}

// Each record written by the sample writer and read back field by field.
TEST(MapRecords, DecodeWhatTheWriterWrote) {
  samples::WadThing thing{-5, 300, 270, 3004, 7 | 16};
  const std::vector<uint8_t> things = samples::ThingsLump({thing});
  wad::MapThing t = wad::DecodeThing(things);
  EXPECT_EQ((std::vector<int>{t.x, t.y, t.angle, t.type, t.flags}),
            (std::vector<int>{-5, 300, 270, 3004, 23}));
  samples::WadSidedef side{3, -4, "UPPER", "LOWERNAM", "M", 9};
  const std::vector<uint8_t> sides = samples::SidedefsLump({side});
  wad::MapSidedef s = wad::DecodeSidedef(sides);
  EXPECT_EQ(s.upper, "UPPER");
  EXPECT_EQ(s.lower, "LOWERNAM");  // eight characters, no NUL
  EXPECT_EQ(s.middle, "M");
  EXPECT_EQ(s.yOffset, -4);
  EXPECT_EQ(s.sector, 9);
  // A view shorter than the record gives zero fields.
  std::vector<uint8_t> shortThing(wad::kThingSize - 1, 0xff);
  EXPECT_EQ(wad::DecodeThing(shortThing).type, 0);
}

}  // namespace
