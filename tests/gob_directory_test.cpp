#include "gob/gob_directory.h"

#include <gtest/gtest.h>

#include <climits>
#ifndef _WIN32
#include <sys/stat.h>

#include <thread>
#endif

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

// The copy of an entry into a file being written: by the system's own copy between
// files where it has one, through the buffer for a target written in place.
class GobCopy : public ::testing::Test {
 protected:
  // An archive of 8 header bytes followed by n pattern bytes.
  void MakeArchive(size_t n) {
    bytes.assign(8, 0);
    for (size_t i = 0; i < n; ++i) bytes.push_back(samples::GeneratedGobByte(3, i));
    testing_support::WriteBytes(dir / "A.GOB", bytes);
    ASSERT_TRUE(archive.Open(dir / "A.GOB"));
  }
  // The copy into a new file, after one byte that was written before it.
  gob::CopyResult CopyToFile(int64_t start, int64_t size, std::vector<uint8_t>& written) {
    host::ReplacingFile file;
    EXPECT_TRUE(file.CreateAtHostPath(dir / "OUT", host::Existing::kFollow));
    EXPECT_TRUE(file.Write("<", 1));
    gob::CopyResult result = gob::CopyEntry(archive, start, size, file, buffer);
    EXPECT_TRUE(file.Commit(host::ReplacingFile::Flush::kNoFlush));
    written = testing_support::ReadBytes(dir / "OUT");
    return result;
  }
  std::vector<uint8_t> Slice(int64_t from, int64_t n) const {
    return {bytes.begin() + from, bytes.begin() + from + n};
  }
  ScratchDir dir;
  std::vector<uint8_t> bytes;
  host::InFile archive;
  std::array<uint8_t, 16384> buffer{};
};

TEST_F(GobCopy, CopiesTheEntryAndStopsAtTheEndOfTheArchive) {
  MakeArchive(50000);
  struct Case {
    int64_t start, size;
    int64_t copied;  // from start
  };
  for (const Case& c : std::vector<Case>{
           {8, 40000, 40000},
           {8 + 3, 1, 1},
           {8, 0, 0},
           {8, -1, 0},
           {8, INT_MIN, 0},
           {8 + 10000, INT_MAX, 40000},  // to the end of the archive
           {8 + 50000, 100, 0},          // at the end
           {8 + 60000, 100, 0},          // past it
           {-8, 100, 0},
       }) {
    std::vector<uint8_t> written;
    gob::CopyResult result = CopyToFile(c.start, c.size, written);
    EXPECT_FALSE(result.writeError) << c.start << " " << c.size;
    EXPECT_EQ(result.copied, c.copied) << c.start << " " << c.size;
    std::vector<uint8_t> expected = {'<'};
    if (c.copied > 0) {
      std::vector<uint8_t> slice = Slice(c.start, c.copied);
      expected.insert(expected.end(), slice.begin(), slice.end());
    }
    EXPECT_EQ(written, expected) << c.start << " " << c.size;
  }
}

#ifndef _WIN32
// A FIFO is written in place, without the system's copy: the bytes go through the
// buffer, in pieces of its size.
TEST_F(GobCopy, ATargetWrittenInPlaceTakesTheBytesThroughTheBuffer) {
  MakeArchive(50000);
  const std::string fifo = dir / "FIFO";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::vector<uint8_t> received;
  std::thread reader([&] { received = testing_support::ReadBytes(fifo); });
  host::ReplacingFile file;
  ASSERT_TRUE(file.CreateAtHostPath(fifo, host::Existing::kFollow));
  ASSERT_TRUE(file.InPlace());
  gob::CopyResult result = gob::CopyEntry(archive, 8 + 7, 40000, file, buffer);
  EXPECT_TRUE(file.Commit());
  reader.join();
  EXPECT_FALSE(result.writeError);
  EXPECT_EQ(result.copied, 40000);
  EXPECT_EQ(received, Slice(8 + 7, 40000));
}

TEST_F(GobCopy, AFailedWriteStopsTheCopyWithTheReason) {
  MakeArchive(50000);
  host::ReplacingFile file;
  ASSERT_TRUE(file.CreateAtHostPath("/dev/full", host::Existing::kFollow));
  gob::CopyResult result = gob::CopyEntry(archive, 8, 40000, file, buffer);
  EXPECT_EQ(result.writeError, std::errc::no_space_on_device);
  EXPECT_EQ(result.copied, 0);
}
#endif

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
