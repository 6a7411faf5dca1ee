#include "gob/gob_directory.h"

#include <gtest/gtest.h>

#include <climits>

#include "gob/gob_copy.h"
#include "support/run_program.h"
#include "tools/samples/gob_writer.h"

namespace {

using gob::GobEntry;
using testing_support::ScratchDir;

TEST(GobEntryLine, LayoutOfNameOffsetAndSize) {
  struct Case {
    GobEntry entry;
    std::string line;
  };
  for (const Case& c : std::vector<Case>{
           {{4660, 1000, "MAIN.LEV"}, "      MAIN.LEV 0x00001234 1000"},
           {{0, 0, "ABCDEFGHIJKLM"}, " ABCDEFGHIJKLM 0x00000000 0"},
           {{0x10000000, -5, "A"}, "             A 0x10000000 -5"},
           {{-1, INT_MAX, "X.WAX"}, "         X.WAX 0xffffffff 2147483647"},
           {{INT_MIN, INT_MIN, ""}, "               0x80000000 -2147483648"},
           {{0xabcdef, 1, "lower.case"}, "    lower.case 0x00abcdef 1"},
       }) {
    EXPECT_EQ(gob::GobEntryLine(c.entry), c.line) << c.entry.name;
  }
  EXPECT_STREQ(gob::GobHeading(), "Entry           Start       Size");
}

TEST(GobEntry, FieldsAndNameFromTheirBytes) {
  auto full = samples::GobEntryBytes(-2, 40000, "ABCDEFGHIJKLMNOP");  // fills the field
  auto entry = gob::ReadGobEntry(full);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->start, -2);
  EXPECT_EQ(entry->size, 40000);
  EXPECT_EQ(entry->name, "ABCDEFGHIJKLM");

  auto bytes = samples::GobEntryBytes(8, 3, "A.B");
  bytes[8 + 4] = 'Z';  // after the terminating NUL: not part of the name
  EXPECT_EQ(gob::ReadGobEntry(bytes)->name, "A.B");

  bytes.pop_back();
  EXPECT_FALSE(gob::ReadGobEntry(bytes));
}

TEST(GobHeader, SignatureIsThreeBytesAndAnyFourth) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool gob;
  };
  for (const Case& c : std::vector<Case>{
           {{'G', 'O', 'B', '\n', 8, 0, 0, 0}, true},
           {{'G', 'O', 'B', 0, 8, 0, 0, 0}, true},
           {{'G', 'O', 'B', 0xff, 8, 0, 0, 0}, true},
           {{'G', 'O', 'A', '\n', 8, 0, 0, 0}, false},
           {{'g', 'o', 'b', '\n', 8, 0, 0, 0}, false},
           {{0, 'G', 'O', 'B', 8, 0, 0, 0}, false},
       }) {
    auto header = gob::ReadGobHeader(c.bytes);
    ASSERT_TRUE(header);
    EXPECT_EQ(gob::HasGobSignature(*header), c.gob) << c.bytes[0] << c.bytes[2];
    EXPECT_EQ(header->dirOffset, 8);
  }
  const std::vector<uint8_t> cut = {'G', 'O', 'B', '\n', 8, 0, 0};
  EXPECT_FALSE(gob::ReadGobHeader(cut));
}

TEST(GobNames, OnlyPlainNamesOfTheCurrentDirectory) {
  for (const char* name : {"MAIN.LEV", "a", "...", ".hidden", "NAME WITH.SP", "*?<>|\"."})
    EXPECT_TRUE(gob::IsPlainFileName(name)) << name;
  for (const char* name :
       {"", ".", "..", "../X", "..\\X", "SUB/X", "SUB\\X", "/ETC/X", "\\X", "C:X", "C:", "X/"})
    EXPECT_FALSE(gob::IsPlainFileName(name)) << name;
}

// The copy, observed chunk by chunk.
class GobCopy : public ::testing::Test {
 protected:
  // An archive of 8 header bytes followed by n pattern bytes.
  void MakeArchive(size_t n) {
    bytes.assign(8, 0);
    for (size_t i = 0; i < n; ++i) bytes.push_back(samples::GeneratedGobByte(3, i));
    testing_support::WriteBytes(dir / "A.GOB", bytes);
    ASSERT_TRUE(archive.Open(dir / "A.GOB"));
  }
  gob::CopyResult Copy(int64_t start, int64_t size, bool failSecond = false) {
    chunks.clear();
    copied.clear();
    return gob::CopyEntry(archive, start, size, buffer, [&](const uint8_t* p, size_t n) {
      chunks.push_back(n);
      if (failSecond && chunks.size() == 2) return false;
      copied.insert(copied.end(), p, p + n);
      return true;
    });
  }
  ScratchDir dir;
  std::vector<uint8_t> bytes;
  host::InFile archive;
  std::array<uint8_t, 16384> buffer{};  // the chunks follow the buffer given
  std::vector<size_t> chunks;
  std::vector<uint8_t> copied;
};

TEST_F(GobCopy, ChunksOfAtMost16KiB) {
  MakeArchive(50000);
  struct Case {
    int64_t size;
    std::vector<size_t> chunks;
  };
  for (const Case& c : std::vector<Case>{
           {40000, {16384, 16384, 7232}},
           {16384, {16384}},
           {16385, {16384, 1}},
           {1, {1}},
           {0, {}},
           {-1, {}},
           {INT_MIN, {}},
       }) {
    auto result = Copy(8, c.size);
    EXPECT_EQ(chunks, c.chunks) << c.size;
    EXPECT_FALSE(result.writeFailed);
    int64_t want = c.size > 0 ? c.size : 0;
    EXPECT_EQ(result.copied, want);
    EXPECT_TRUE(std::equal(copied.begin(), copied.end(), bytes.begin() + 8)) << c.size;
  }
}

TEST_F(GobCopy, StopsAtTheEndOfTheArchive) {
  MakeArchive(20000);
  auto result = Copy(8 + 10000, INT_MAX);
  EXPECT_EQ(chunks, (std::vector<size_t>{10000}));
  EXPECT_EQ(result.copied, 10000);
  EXPECT_TRUE(std::equal(copied.begin(), copied.end(), bytes.begin() + 8 + 10000));

  result = Copy(8, 30000);  // the second chunk is cut by the end
  EXPECT_EQ(chunks, (std::vector<size_t>{16384, 3616}));

  result = Copy(static_cast<int64_t>(bytes.size()) + 5, 100);  // starts past the end
  EXPECT_TRUE(chunks.empty());
  EXPECT_EQ(result.copied, 0);
}

TEST_F(GobCopy, AFailedWriteStopsTheCopy) {
  MakeArchive(50000);
  auto result = Copy(8, 40000, /*failSecond=*/true);
  EXPECT_TRUE(result.writeFailed);
  EXPECT_EQ(chunks.size(), 2u);
  EXPECT_EQ(result.copied, 16384);
}

}  // namespace

namespace {

TEST(GobEncoding, HeaderAndEntriesReadBackAsWritten) {
  auto header = gob::GobHeaderBytes(0x01020304);
  EXPECT_EQ(std::vector<uint8_t>(header.begin(), header.end()),
            (std::vector<uint8_t>{'G', 'O', 'B', '\n', 4, 3, 2, 1}));
  struct Case {
    GobEntry entry;
    std::string name;  // as read back
  };
  for (const Case& c : std::vector<Case>{
           {{8, 3, "A.B"}, "A.B"},
           {{-1, INT_MIN, ""}, ""},
           {{INT_MAX, 0, "ABCDEFGH.IJK"}, "ABCDEFGH.IJK"},
           {{1, 2, "ABCDEFGHIJKLM"}, "ABCDEFGHIJKLM"},     // fills the field
           {{1, 2, "ABCDEFGHIJKLMNOP"}, "ABCDEFGHIJKLM"},  // cut to it
       }) {
    auto bytes = gob::GobEntryBytes(c.entry);
    if (c.entry.name.size() < 13) {
      for (size_t i = 8 + c.entry.name.size(); i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0);
    }
    auto back = gob::ReadGobEntry(host::ByteView(bytes.data(), bytes.size()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->start, c.entry.start);
    EXPECT_EQ(back->size, c.entry.size);
    EXPECT_EQ(back->name, c.name);
  }
}

}  // namespace
