// The whole-directory reader: what it accepts, what it refuses and why, and which
// archives have the game's own layout.
#include "gob/gob_reader.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/run_program.h"
#include "support/sprite_fixtures.h"
#include "tools/samples/gob_writer.h"

namespace {

using samples::GobWriter;
using testing_support::ScratchDir;
using Bytes = std::vector<uint8_t>;

// Gives each test a scratch directory and the reason text of the latest read.
class GobReader : public ::testing::Test {
 protected:
  // Goes through a real file, rewritten on each call, so one test can read many archives in turn.
  std::optional<gob::GobArchive> Read(const Bytes& bytes) {
    testing_support::WriteBytes(dir / "A.GOB", bytes);
    host::InFile file;
    EXPECT_TRUE(file.Open(dir / "A.GOB"));
    // The marker replaces the previous call's reason, so a refusal that sets none cannot pass on a
    // stale text.
    why = "(unset)";
    return gob::ReadGobArchive(file, &why);
  }
  ScratchDir dir;
  std::string why;
};

TEST_F(GobReader, ReadsEveryEntryInDirectoryOrder) {
  GobWriter gob;
  gob.AddFile("B.DAT", testing_support::Pattern(100, 1));
  gob.AddFile("A.DAT", {});
  // The entry claims bytes 8 to 207, but the file has 175: 8 of header, 100 of data, a 4-byte
  // count and three entries of 21. Reading accepts it, and only HoldsEntryData turns it down.
  gob.AddEntry(8, 200, "ABCDEFGHIJKLMNOP");  // overlapping, past the end, a full name field
  auto archive = Read(gob.Bytes());
  ASSERT_TRUE(archive) << why;
  ASSERT_EQ(archive->entries.size(), 3u);
  EXPECT_EQ(archive->entries[0].name, "B.DAT");
  EXPECT_EQ(archive->entries[0].start, 8);
  EXPECT_EQ(archive->entries[0].size, 100);
  EXPECT_EQ(archive->entries[1].name, "A.DAT");
  EXPECT_EQ(archive->entries[1].start, 108);
  EXPECT_EQ(archive->entries[2].name, "ABCDEFGHIJKLM");
  EXPECT_EQ(archive->fileSize, static_cast<int64_t>(gob.Bytes().size()));
  EXPECT_TRUE(gob::HoldsEntryData(*archive, archive->entries[0]));
  // An empty entry counts as held, since its start, 108, lies within the file.
  EXPECT_TRUE(gob::HoldsEntryData(*archive, archive->entries[1]));
  EXPECT_FALSE(gob::HoldsEntryData(*archive, archive->entries[2]));

  auto empty = Read(GobWriter().Bytes());
  ASSERT_TRUE(empty) << why;
  EXPECT_TRUE(empty->entries.empty());
}

TEST_F(GobReader, RefusesWhatTheListerRefuses) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::string why;
  };
  // Builds a valid archive of one entry and applies a single change, so each refusal has one
  // cause.
  auto gob = [](auto change) {
    GobWriter g;
    g.AddFile("A.DAT", {1, 2, 3});
    change(g);
    return g.Bytes();
  };
  Bytes notGob = gob([](GobWriter&) {});
  notGob[2] = 'X';
  Bytes cut = gob([](GobWriter&) {});
  cut.pop_back();  // the last entry's last byte
  // One entry makes a directory of 25 bytes. Moving its offset on by 22 leaves 3, too few for the
  // 4-byte count, while a count of 2 needs 46. The count's range is judged before the room for it:
  // 65537 entries would also run past the end, yet the reason is the bad number.
  for (const Case& c : std::vector<Case>{
           {"empty file", {}, "not a GOB archive"},
           {"short header", {'G', 'O', 'B', '\n', 8, 0, 0}, "not a GOB archive"},
           {"signature", notGob, "not a GOB archive"},
           {"negative directory offset", gob([](GobWriter& g) { g.SetDirectoryOffset(-1); }),
            "the directory lies outside the file"},
           {"directory past the end",
            gob([](GobWriter& g) { g.SetDirectoryOffset(g.DirectoryOffset() + 100); }),
            "the directory lies outside the file"},
           {"directory offset past 2^28",
            gob([](GobWriter& g) { g.SetDirectoryOffset((1 << 28) + 1); }),
            "the directory lies outside the file"},
           {"count cut", gob([](GobWriter& g) { g.SetDirectoryOffset(g.DirectoryOffset() + 22); }),
            "the directory lies outside the file"},
           {"negative count", gob([](GobWriter& g) { g.SetEntryCount(-1); }),
            "bad number of entries"},
           {"count past 65536", gob([](GobWriter& g) { g.SetEntryCount(65537); }),
            "bad number of entries"},
           {"count past the entries", gob([](GobWriter& g) { g.SetEntryCount(2); }),
            "the directory runs past the end of the file"},
           {"last entry cut", cut, "the directory runs past the end of the file"},
           {"negative start", gob([](GobWriter& g) { g.AddEntry(-1, 1, "B"); }),
            "an entry's data offset is out of range"},
           {"start past 2^28", gob([](GobWriter& g) { g.AddEntry((1 << 28) + 1, 1, "B"); }),
            "an entry's data offset is out of range"},
       }) {
    EXPECT_FALSE(Read(c.bytes)) << c.what;
    EXPECT_EQ(why, c.why) << c.what;
  }
  // The bounds themselves are accepted.
  auto atLimits = Read(gob([](GobWriter& g) {
    // An offset of exactly 2^28 is far beyond this small file, yet it is accepted, because reading
    // checks an entry's start against fixed bounds and not against the file size.
    g.AddEntry(1 << 28, 0, "FAR");
    g.SetFourthByte(0);
  }));
  ASSERT_TRUE(atLimits) << why;
  EXPECT_EQ(atLimits->entries[1].start, 1 << 28);
}

TEST_F(GobReader, GameLayoutIsContiguousDataThenTheDirectoryAtTheEnd) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool game;
  };
  // A.DAT takes bytes 8 to 10 and B.DAT 11 and 12, so a further entry fits the layout only if it
  // starts at 13.
  auto two = [](auto change) {
    GobWriter g;
    g.AddFile("A.DAT", {1, 2, 3});
    g.AddFile("B.DAT", {4, 5});
    change(g);
    return g.Bytes();
  };
  Bytes trailing = two([](GobWriter&) {});
  trailing.push_back(0);
  GobWriter gap;
  gap.AddFile("A.DAT", {1, 2, 3});
  // This byte belongs to no entry and pushes B.DAT from offset 11 to 12.
  gap.AddData({9});
  gap.AddFile("B.DAT", {4, 5});
  GobWriter swapped;
  int32_t a = swapped.AddData({1, 2, 3});
  int32_t b = swapped.AddData({4, 5});
  // The data is contiguous, but the directory lists offset 11 before offset 8, so following the
  // entries in order does not follow the data.
  swapped.AddEntry(b, 2, "B.DAT");
  swapped.AddEntry(a, 3, "A.DAT");
  // The negative size starts at 13, the right place, so the size alone decides that case. The
  // overlapping entry goes back to 8, where A.DAT already lies.
  for (const Case& c : std::vector<Case>{
           {"as written", two([](GobWriter&) {}), true},
           {"empty", GobWriter().Bytes(), true},
           {"empty entries", two([](GobWriter& g) { g.AddFile("C.DAT", {}); }), true},
           {"fourth byte", two([](GobWriter& g) { g.SetFourthByte(0); }), false},
           {"overlap", two([](GobWriter& g) { g.AddEntry(8, 3, "C.DAT"); }), false},
           {"gap", gap.Bytes(), false},
           {"out of order", swapped.Bytes(), false},
           {"bytes after the directory", trailing, false},
           {"negative size", two([](GobWriter& g) { g.AddEntry(13, -1, "C.DAT"); }), false},
       }) {
    auto archive = Read(c.bytes);
    // Every case must still be readable: the game's layout is a stricter property than being
    // accepted by the reader.
    ASSERT_TRUE(archive) << c.what << ": " << why;
    EXPECT_EQ(gob::HasGameLayout(*archive), c.game) << c.what;
  }
}

}  // namespace
