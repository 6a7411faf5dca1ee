// goblist: the listing, the extracted files, the entries left out or cut short, the
// errors and statuses; run in-process, and as a program for what only a process shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>

#include "gob/gob_list.h"
#include "host/core/byte_reader.h"
#include "support/in_process.h"
#include "support/run_program.h"
#include "tools/samples/gob_writer.h"

namespace {

using samples::GobEntryBytes;
using samples::GobWriter;
using testing_support::ReadBytes;
using testing_support::ReadText;
using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::WriteBytes;
using testing_support::WriteText;

// The first line of a listing. The lines after it hold the name right-aligned in 14 columns, the
// start as 0x and eight hex digits, and the size in signed decimal, so the expected texts below
// depend on exact spacing.
constexpr const char* kHeading = "Entry           Start       Size\n";

// The bytes of the text without a terminating NUL, so that sizes in the expected listings equal
// the visible length: "alpha" gives 5.
std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Each byte depends on the seed and on its index, which lets a comparison notice data taken from
// the wrong entry or the wrong offset. It uses the sample generator's own byte function, so it can
// also predict the contents of a generated archive.
std::vector<uint8_t> Pattern(size_t n, int seed) {
  std::vector<uint8_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = samples::GeneratedGobByte(seed, static_cast<int64_t>(i));
  return out;
}

// An archive whose directory comes right after the header, so that the data (and the
// file) may end anywhere: header, count, entries, then data.
std::vector<uint8_t> DirectoryFirst(const std::vector<std::vector<uint8_t>>& entries,
                                    const std::vector<uint8_t>& data) {
  // The directory offset written after the signature is 8, the size of the header itself, so the
  // count follows at once. The entries must already be encoded, and their starts must allow for
  // the directory's length, which DirectoryFirstDataStart gives.
  std::vector<uint8_t> out = {'G', 'O', 'B', '\n'};
  host::PutI32(out, 8);
  host::PutI32(out, static_cast<int32_t>(entries.size()));
  for (const auto& e : entries) out.insert(out.end(), e.begin(), e.end());
  out.insert(out.end(), data.begin(), data.end());
  return out;
}
// The first offset after the directory: 8 bytes of header, 4 of count and 21 per entry. Three
// entries give 75, the 0x4b seen in the listing of the cut archive.
int32_t DirectoryFirstDataStart(int entries) {
  return 8 + 4 + 21 * entries;
}

// Writes pieces at their offsets, leaving holes between them: large offsets cost no
// disk space.
void WriteSparse(const std::string& path,
                 const std::vector<std::pair<int64_t, std::vector<uint8_t>>>& pieces) {
  // O_TRUNC matters because one test writes the same path twice, and the first archive's far piece
  // would otherwise remain. A failed ASSERT leaves just this helper, not the test that called it,
  // and it is why the function returns void.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  // pwrite takes its offset as an argument and ignores the file position, so the pieces need no
  // particular order. Unwritten ranges between them read back as zeros.
  for (const auto& [offset, bytes] : pieces)
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

// Each run: the archive beside a fresh working directory, which is the current
// directory of the lister.
class Goblist : public ::testing::Test {
 protected:
  // Runs once per test, not once per run: a test that starts the program several times finds the
  // files of its earlier runs in work unless it removes them.
  void SetUp() override { ASSERT_EQ(::mkdir(work.c_str(), 0755), 0); }

  RunResult Run(const std::vector<uint8_t>& archive) {
    WriteBytes(dir / "ARCHIVE.GOB", archive);
    return RunArchive();
  }
  // The lister in-process on the archive of that name; before, untimed, runs first in
  // the working directory.
  RunResult RunArchive(const std::string& name = "../ARCHIVE.GOB",
                       const std::function<void()>& before = {}) {
    return testing_support::RunInProcess("goblist", work, [&](std::FILE* out, std::FILE* err) {
      if (before) before();
      goblist::GobList state;
      state.archiveName = name;
      state.out = out;
      state.err = err;
      return goblist::ListGob(state);
    });
  }
  // RO.DAT, a read-only file, and DIR.DAT, a directory, stood under the names of the
  // archive's first two entries: both skipped with a word and left as they were, and
  // AFTER.DAT extracted.
  void ExpectSkippedObstacles(const RunResult& r) {
  EXPECT_EQ(r.err,
            "goblist: \"RO.DAT\" not extracted: a read-only file of that name is in the way\n"
            "goblist: \"DIR.DAT\" not extracted: a directory of that name is in the way\n"
            "goblist: 2 of 3 entries not extracted\n");
  EXPECT_EQ(ReadText(work + "/RO.DAT"), "read-only");
  EXPECT_TRUE(std::filesystem::is_directory(work + "/DIR.DAT"));
  EXPECT_EQ(ReadText(work + "/AFTER.DAT"), "after");
  EXPECT_EQ(Names(work), (std::vector<std::string>{"AFTER.DAT", "DIR.DAT", "RO.DAT"}));
  }
  // The names in a directory, sorted.
  static std::vector<std::string> Names(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<uint8_t> Extracted(const std::string& name) { return ReadBytes(work + "/" + name); }

  // Must stay declared before work, whose initializer uses it: members are initialized in order of
  // declaration.
  ScratchDir dir;
  std::string work = dir / "work";
};

TEST_F(Goblist, ListsAndExtractsEveryEntryExactly) {
  GobWriter gob;
  auto wax = Pattern(40000, 1);  // three chunks: 16384, 16384, 7232
  auto level = Pattern(1000, 2);
  gob.AddFile("SPRITE.WAX", wax);
  gob.AddFile("MAIN.LEV", level);
  gob.AddFile("EMPTY.TXT", {});
  // A length of exactly three chunks, 49152 bytes, with no shorter one at the end, against
  // SPRITE.WAX, which does end in a partial chunk.
  gob.AddFile("BIG.FME", Pattern(16384 * 3, 3));
  gob.AddEntry(8, 5, "SHARED.DAT");  // overlaps the first entry's data
  RunResult r = Run(gob.Bytes());
  EXPECT_EQ(r.status, 0);
  // The starts follow from the sizes: 8 + 40000 = 40008 = 0x9c48, and 1000 more gives 41008 =
  // 0xa030. EMPTY.TXT adds nothing, so BIG.FME has the same start. SHARED.DAT points back to 8 and
  // must yield the first five bytes of SPRITE.WAX.
  EXPECT_EQ(r.out, std::string(kHeading) +
                       "    SPRITE.WAX 0x00000008 40000\n"
                       "      MAIN.LEV 0x00009c48 1000\n"
                       "     EMPTY.TXT 0x0000a030 0\n"
                       "       BIG.FME 0x0000a030 49152\n"
                       "    SHARED.DAT 0x00000008 5\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Names(work), (std::vector<std::string>{"BIG.FME", "EMPTY.TXT", "MAIN.LEV", "SHARED.DAT",
                                                   "SPRITE.WAX"}));
  EXPECT_EQ(Extracted("SPRITE.WAX"), wax);
  EXPECT_EQ(Extracted("MAIN.LEV"), level);
  EXPECT_EQ(Extracted("EMPTY.TXT"), std::vector<uint8_t>{});
  EXPECT_EQ(Extracted("BIG.FME"), Pattern(16384 * 3, 3));
  EXPECT_EQ(Extracted("SHARED.DAT"), std::vector<uint8_t>(wax.begin(), wax.begin() + 5));
}

TEST_F(Goblist, GeneratedArchiveRoundTrip) {
  // Each of the 12 entries has 70001 bytes, which is four chunks of 16384 and 4465 bytes more, so
  // no entry ends on a chunk boundary.
  ASSERT_TRUE(samples::WriteGeneratedGob(dir / "ARCHIVE.GOB", 12, 70001));
  RunResult r = RunArchive();
  ASSERT_EQ(r.status, 0) << r.out;
  std::string expected = kHeading;
  for (int i = 0; i < 12; ++i) {
    char name[16], line[64];
    std::snprintf(name, sizeof name, "E%05d.DAT", i);
    // The generated archive has its directory before the data: entry 0 starts at 8 + 4 + 21 * 12 =
    // 264 and entry i lies i * 70001 bytes further on. The entry's number is also the seed of its
    // contents, so swapped entries would be noticed.
    std::snprintf(line, sizeof line, "%14s 0x%08x 70001\n", name, 8 + 4 + 21 * 12 + i * 70001);
    expected += line;
    EXPECT_EQ(Extracted(name), Pattern(70001, i)) << name;
  }
  EXPECT_EQ(r.out, expected);
}

TEST_F(Goblist, ZeroEntriesPrintOnlyTheHeading) {
  // The signature's fourth byte is not examined: a newline, a zero and 0xff are all accepted. The
  // rounds can share one working directory because an archive without entries creates no file.
  for (uint8_t fourth : {uint8_t{'\n'}, uint8_t{0}, uint8_t{0xff}}) {
    GobWriter gob;
    gob.SetFourthByte(fourth);
    RunResult r = Run(gob.Bytes());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kHeading);
    EXPECT_TRUE(Names(work).empty());
  }
}

TEST_F(Goblist, ZeroAndNegativeSizesCreateEmptyFiles) {
  // The old contents show that an entry without data still replaces an existing file. Were the
  // entry merely passed over because of its negative size, these bytes would remain.
  WriteText(work + "/OLD.DAT", "previous contents");
  GobWriter gob;
  // AddData stores bytes that belong to no entry yet and returns their offset, here 8. The three
  // entries then point at real data, so an empty result comes from their sizes and not from the
  // end of the file.
  int32_t data = gob.AddData(Bytes("some data"));
  gob.AddEntry(data, 0, "ZERO.DAT");
  gob.AddEntry(data, -1, "MINUS.DAT");
  gob.AddEntry(data, INT_MIN, "OLD.DAT");
  RunResult r = Run(gob.Bytes());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string(kHeading) +
                       "      ZERO.DAT 0x00000008 0\n"
                       "     MINUS.DAT 0x00000008 -1\n"
                       "       OLD.DAT 0x00000008 -2147483648\n");
  for (const char* name : {"ZERO.DAT", "MINUS.DAT", "OLD.DAT"})
    EXPECT_TRUE(Extracted(name).empty()) << name;
}

TEST_F(Goblist, LaterDuplicateOverwritesTheEarlierFile) {
  GobWriter gob;
  gob.AddFile("DUP.TXT", Bytes("first, longer"));
  // The second text is shorter than the first, 6 bytes against 13, so a file that was overwritten
  // without being cut would keep a tail of the first.
  gob.AddFile("DUP.TXT", Bytes("second"));
  // Names that differ only in case are one file, as on DOS: the existing file is
  // replaced under its own name.
  gob.AddFile("Case.Txt", Bytes("lower"));
  gob.AddFile("CASE.TXT", Bytes("UPPER"));
  RunResult r = Run(gob.Bytes());
  EXPECT_EQ(r.status, 0);
  // Two files remain from four entries. The second pair is left under the spelling that was
  // created first, with the contents of the later entry.
  EXPECT_EQ(Names(work), (std::vector<std::string>{"Case.Txt", "DUP.TXT"}));
  EXPECT_EQ(ReadText(work + "/DUP.TXT"), "second");
  EXPECT_EQ(ReadText(work + "/Case.Txt"), "UPPER");
}

TEST_F(Goblist, NameFillingTheWholeFieldIsUsedWhole) {
  GobWriter gob;
  // The listing's 14 columns leave one blank before a name of 13 characters. Reading on to a NUL
  // here would run into the bytes of the next field.
  gob.AddFile("THIRTEEN.CHRS", Bytes("13"));  // 13 bytes, no NUL
  RunResult r = Run(gob.Bytes());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string(kHeading) + " THIRTEEN.CHRS 0x00000008 2\n");
  EXPECT_EQ(ReadText(work + "/THIRTEEN.CHRS"), "13");
}

// Names that would leave the current directory, and device names, which would open a
// device on Windows: listed, not created, each named on standard error with the reason,
// and counted at the end.
TEST_F(Goblist, NamesThatCannotBeFilesHereAreListedNotCreated) {
  ASSERT_EQ(::mkdir((work + "/SUB").c_str(), 0755), 0);
  const std::string absolute = "/tmp/GOBX" + std::to_string(::getpid() % 10000);
  ASSERT_LE(absolute.size(), 13u);
  ::unlink(absolute.c_str());
  const std::string kPart = "the name has a drive or directory part";
  const std::string kDevice = "the name is a DOS device name";
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"../OUT1.DAT", kPart},
      {"..\\OUT2.DAT", kPart},
      {"..", "the name is that of a directory"},
      {".", "the name is that of a directory"},
      {"", "the name is empty"},
      {"SUB/IN.DAT", kPart},
      {"SUB\\IN.DAT", kPart},
      {"C:OUT3.DAT", kPart},
      {absolute, kPart},
      {"NUL.WAX", kDevice},
      {"con", kDevice},
      {"Com1.txt", kDevice},
      {"LPT9", kDevice},
      {"aux.X", kDevice},
  };
  GobWriter gob;
  std::string expected = kHeading;
  std::string why;
  for (const auto& [name, reason] : refused) {
    gob.AddFile(name, Bytes("escaped"));
    char line[64];
    std::snprintf(line, sizeof line, "%14s 0x%08x 7\n", name.c_str(), gob.DirectoryOffset() - 7);
    expected += line;
    why += "goblist: \"" + name + "\" not extracted: " + reason + "\n";
  }
  // Names that only look like devices are files like any other.
  for (const char* name : {"SAFE.DAT", "NULL.WAX", "COM0", "CONS.TXT", "LPT10"}) {
    gob.AddFile(name, Bytes("safe"));
    char line[64];
    std::snprintf(line, sizeof line, "%14s 0x%08x 4\n", name, gob.DirectoryOffset() - 4);
    expected += line;
  }
  RunResult r = Run(gob.Bytes());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, why + "goblist: 14 of 19 entries not extracted\n");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"ARCHIVE.GOB", "work"}));
  EXPECT_EQ(Names(work),
            (std::vector<std::string>{"COM0", "CONS.TXT", "LPT10", "NULL.WAX", "SAFE.DAT", "SUB"}));
  EXPECT_TRUE(Names(work + "/SUB").empty());
  EXPECT_FALSE(testing_support::FileExistsOnHost(absolute));
  ::unlink(absolute.c_str());
}

TEST_F(Goblist, ALinkInTheCurrentDirectoryIsReplacedNotFollowed) {
  WriteText(dir / "outside.txt", "keep me");
  // The link's target is resolved from the directory that holds the link, so it leads from work up
  // to outside.txt.
  ASSERT_EQ(::symlink("../outside.txt", (work + "/LINK.DAT").c_str()), 0);
  GobWriter gob;
  gob.AddFile("LINK.DAT", Bytes("entry bytes"));
  RunResult r = Run(gob.Bytes());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ReadText(dir / "outside.txt"), "keep me");
  struct stat st;
  // lstat describes the name itself, where stat would follow a link. A regular file here means
  // that the link was replaced and its target left alone.
  ASSERT_EQ(::lstat((work + "/LINK.DAT").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(ReadText(work + "/LINK.DAT"), "entry bytes");
}

// The entry's file replaces the archive only once it is complete; the run goes on
// reading the archive it opened.
TEST_F(Goblist, AnEntryNamedLikeTheArchiveDoesNotSpoilTheRest) {
  GobWriter gob;
  gob.AddFile("SELF.GOB", Bytes("the entry"));
  gob.AddFile("NEXT.DAT", Pattern(20000, 5));
  WriteBytes(work + "/SELF.GOB", gob.Bytes());
  RunResult r = RunArchive("self.gob");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ReadText(work + "/SELF.GOB"), "the entry");
  EXPECT_EQ(Extracted("NEXT.DAT"), Pattern(20000, 5));
}

TEST_F(Goblist, ReadOnlyFilesAndDirectoriesOfTheSameNameAreSkippedWithAWord) {
  WriteText(work + "/RO.DAT", "read-only");
  ASSERT_EQ(::chmod((work + "/RO.DAT").c_str(), 0444), 0);
  ASSERT_EQ(::mkdir((work + "/DIR.DAT").c_str(), 0755), 0);
  GobWriter gob;
  gob.AddFile("RO.DAT", Bytes("new"));
  gob.AddFile("DIR.DAT", Bytes("new"));
  gob.AddFile("AFTER.DAT", Bytes("after"));
  RunResult r = Run(gob.Bytes());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, std::string(kHeading) +
                       "        RO.DAT 0x00000008 3\n"
                       "       DIR.DAT 0x0000000b 3\n"
                       "     AFTER.DAT 0x0000000e 5\n");
  ExpectSkippedObstacles(r);
}

// The directory is read once, at the first entry: a read-only file or a directory that
// comes to stand under an entry's name afterwards is still left as it is, and the entry
// skipped with the same word.
TEST_F(Goblist, WhatComesUnderANameAfterTheDirectoryWasReadIsLeftAlone) {
  GobWriter gob;
  gob.AddFile("RO.DAT", Bytes("new"));
  gob.AddFile("DIR.DAT", Bytes("new"));
  gob.AddFile("AFTER.DAT", Bytes("after"));
  WriteBytes(dir / "ARCHIVE.GOB", gob.Bytes());
  RunResult r = testing_support::RunInProcess("goblist", work, [](std::FILE* out, std::FILE* err) {
    goblist::GobList state;
    state.archiveName = "../ARCHIVE.GOB";
    state.out = out;
    state.err = err;
    state.outputDir.emplace("");  // read while every name is free
    WriteText("RO.DAT", "read-only");
    ::chmod("RO.DAT", 0444);
    ::mkdir("DIR.DAT", 0755);
    return goblist::ListGob(state);
  });
  EXPECT_EQ(r.status, 1);
  ExpectSkippedObstacles(r);
}

// A folder where no file can be created (here one removed while it is the current
// directory; a read-only folder, for a user other than the superuser, acts the same):
// every entry is listed and named with the system's reason, and the run fails.
TEST_F(Goblist, AFolderWhereNothingCanBeCreatedFailsTheRun) {
  GobWriter gob;
  gob.AddFile("A.DAT", Bytes("a"));
  gob.AddFile("B.DAT", Bytes("b"));
  WriteBytes(dir / "ARCHIVE.GOB", gob.Bytes());
  RunResult r = RunArchive(dir / "ARCHIVE.GOB", [this] { std::filesystem::remove(work); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, std::string(kHeading) +
                       "         A.DAT 0x00000008 1\n"
                       "         B.DAT 0x00000009 1\n");
  EXPECT_EQ(r.err,
            "goblist: \"A.DAT\" not extracted: the file cannot be created: No such file or "
            "directory\n"
            "goblist: \"B.DAT\" not extracted: the file cannot be created: No such file or "
            "directory\n"
            "goblist: 2 of 2 entries not extracted\n");
}

// The bytes that exist are written, as the DOS program did, and the entry is named: the
// file is shorter than the directory says.
TEST_F(Goblist, AnArchiveEndingInsideAnEntryGivesTheBytesThatExistAndSaysSo) {
  auto data = Pattern(30000, 9);
  int32_t start = DirectoryFirstDataStart(4);
  RunResult r = Run(DirectoryFirst(
      {GobEntryBytes(start, 100, "WHOLE.DAT"), GobEntryBytes(start + 100, 40000, "CUT.DAT"),
       GobEntryBytes(start + 40000, 10, "PAST.DAT"), GobEntryBytes(start, -5, "MINUS.DAT")},
      data));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, std::string(kHeading) +
                       "     WHOLE.DAT 0x00000060 100\n"
                       "       CUT.DAT 0x000000c4 40000\n"
                       "      PAST.DAT 0x00009ca0 10\n"
                       "     MINUS.DAT 0x00000060 -5\n");
  EXPECT_EQ(r.err,
            "goblist: \"CUT.DAT\" runs past the end of the archive: 29900 of 40000 bytes "
            "extracted\n"
            "goblist: \"PAST.DAT\" runs past the end of the archive: 0 of 10 bytes extracted\n"
            "goblist: 2 of 4 entries cut short by the end of the archive\n");
  EXPECT_EQ(Extracted("WHOLE.DAT"), std::vector<uint8_t>(data.begin(), data.begin() + 100));
  EXPECT_EQ(Extracted("CUT.DAT"), std::vector<uint8_t>(data.begin() + 100, data.end()));
  EXPECT_TRUE(Extracted("PAST.DAT").empty());
  EXPECT_TRUE(Extracted("MINUS.DAT").empty());

  // Both kinds in one run: both counts.
  GobWriter gob;
  gob.AddFile("NUL", Bytes("device"));
  gob.AddEntry(8, 100, "LONG.DAT");
  r = Run(gob.Bytes());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.ends_with(
      "goblist: 1 of 2 entries not extracted, 1 cut short by the end of the archive\n"))
      << r.err;
}

TEST_F(Goblist, BoundsAreAccepted) {
  constexpr int64_t kLimit = int64_t{1} << 28;
  {
    SCOPED_TRACE("directory offset 2^28");
    std::vector<uint8_t> header = {'G', 'O', 'B', '\n'};
    host::PutI32(header, static_cast<int32_t>(kLimit));
    header.insert(header.end(), {'d', 'a', 't', 'a'});
    std::vector<uint8_t> directory;
    host::PutI32(directory, 1);
    auto entry = GobEntryBytes(8, 4, "ONE.DAT");
    directory.insert(directory.end(), entry.begin(), entry.end());
    WriteSparse(dir / "ARCHIVE.GOB", {{0, header}, {kLimit, directory}});
    RunResult r = RunArchive();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string(kHeading) + "       ONE.DAT 0x00000008 4\n");
    EXPECT_EQ(ReadText(work + "/ONE.DAT"), "data");
  }
  {
    SCOPED_TRACE("data offset 2^28");
    auto head = DirectoryFirst({GobEntryBytes(static_cast<int32_t>(kLimit), 5, "FAR.DAT")}, {});
    WriteSparse(dir / "ARCHIVE.GOB", {{0, head}, {kLimit, Bytes("far!!")}});
    RunResult r = RunArchive();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string(kHeading) + "       FAR.DAT 0x10000000 5\n");
    EXPECT_EQ(ReadText(work + "/FAR.DAT"), "far!!");
  }
  {
    SCOPED_TRACE("65536 entries");
    // Unnamed entries are listed and skipped, so the run creates one file only.
    GobWriter gob;
    int32_t data = gob.AddData(Bytes("last"));
    for (int i = 0; i < 65535; ++i) gob.AddEntry(data, 4, "");
    gob.AddEntry(data, 4, "LAST.DAT");
    RunResult r = Run(gob.Bytes());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.ends_with("goblist: 65535 of 65536 entries not extracted\n"));
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 65537);
    EXPECT_TRUE(r.out.ends_with("               0x00000008 4\n      LAST.DAT 0x00000008 4\n"));
    EXPECT_EQ(Names(work), (std::vector<std::string>{"FAR.DAT", "LAST.DAT", "ONE.DAT"}));
  }
}

// Every row of the failure table, and the ways into it.
TEST_F(Goblist, ErrorsStopWithTheirMessageAndStatus255) {
  struct Case {
    std::string what;
    std::vector<uint8_t> archive;
    std::string out;                 // after what the run printed before the error
    std::vector<std::string> files;  // left in the working directory
  };
  auto header = [](std::string sig, int32_t dirOffset) {
    std::vector<uint8_t> out(sig.begin(), sig.end());
    host::PutI32(out, dirOffset);
    return out;
  };
  auto withCount = [](std::vector<uint8_t> bytes, int32_t count) {
    host::PutI32(bytes, count);
    return bytes;
  };
  GobWriter truncated;
  truncated.AddFile("FIRST.DAT", Bytes("first"));
  truncated.AddFile("SECOND.DAT", Bytes("second"));
  auto cutDirectory = truncated.Bytes();
  cutDirectory.resize(cutDirectory.size() - 1);

  // The directory is read in blocks of entries: the end of the file in the second block.
  GobWriter many;
  for (int i = 0; i < 800; ++i) many.AddEntry(8, 0, "");
  auto cutSecondBlock = many.Bytes();
  cutSecondBlock.resize(cutSecondBlock.size() - 21 * 5 - 1);
  std::string manyLines = kHeading;
  for (int i = 0; i < 794; ++i) manyLines += "               0x00000008 0\n";

  auto badStart = [](int32_t start) {
    GobWriter gob;
    gob.AddFile("GOOD.DAT", Bytes("good"));
    gob.AddEntry(start, 4, "BAD.DAT");
    gob.AddFile("NEVER.DAT", Bytes("never"));
    return gob.Bytes();
  };
  const std::string good = std::string(kHeading) + "      GOOD.DAT 0x00000008 4\n";

  for (const Case& c : std::vector<Case>{
           {"not GOB", header("GOA\n", 8), "Error: not a GOB file\n", {}},
           {"lower case", withCount(header("gob\n", 8), 0), "Error: not a GOB file\n", {}},
           {"empty file", {}, "Error: not a GOB file\n", {}},
           {"two bytes", Bytes("GO"), "Error: not a GOB file\n", {}},
           {"dir -1", header("GOB\n", -1), "Error: Bad GOB dir <\n", {}},
           {"dir min", header("GOB\n", INT_MIN), "Error: Bad GOB dir <\n", {}},
           {"dir 2^28+1", header("GOB\n", (1 << 28) + 1), "Error: Bad GOB dir >\n", {}},
           {"dir max", header("GOB\n", INT_MAX), "Error: Bad GOB dir >\n", {}},
           {"count -1", withCount(header("GOB\n", 8), -1), "Error: Bad number of entries\n", {}},
           {"count 65537",
            withCount(header("GOB\n", 8), 65537),
            "Error: Bad number of entries\n",
            {}},
           {"count min",
            withCount(header("GOB\n", 8), INT_MIN),
            "Error: Bad number of entries\n",
            {}},
           {"no count", header("GOB\n", 8), "Error: Bad number of entries\n", {}},
           {"dir past the end", header("GOB\n", 4096), "Error: Bad number of entries\n", {}},
           {"header only GOB", Bytes("GOB"), "Error: Bad number of entries\n", {}},
           {"truncated directory",
            cutDirectory,
            std::string(kHeading) + "     FIRST.DAT 0x00000008 5\nError: Can't read GOB entry\n",
            {"FIRST.DAT"}},
           {"directory cut in its second block",
            cutSecondBlock,
            manyLines + "Error: Can't read GOB entry\n",
            {}},
           {"count beyond the entries",
            withCount(header("GOB\n", 8), 3),
            std::string(kHeading) + "Error: Can't read GOB entry\n",
            {}},
           {"start -1",
            badStart(-1),
            good + "       BAD.DAT 0xffffffff 4\nError: Bad GOB start <\n",
            {"GOOD.DAT"}},
           {"start min",
            badStart(INT_MIN),
            good + "       BAD.DAT 0x80000000 4\nError: Bad GOB start <\n",
            {"GOOD.DAT"}},
           {"start 2^28+1",
            badStart((1 << 28) + 1),
            good + "       BAD.DAT 0x10000001 4\nError: Bad GOB start >\n",
            {"GOOD.DAT"}},
       }) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(work);
    ASSERT_EQ(::mkdir(work.c_str(), 0755), 0);
    RunResult r = Run(c.archive);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err.find("Error"), std::string::npos);
    EXPECT_EQ(Names(work), c.files);
  }
}

// The message of the DOS program on standard output; on standard error the archive's
// name and the system's reason.
TEST_F(Goblist, AnArchiveThatCannotBeOpened) {
  ASSERT_EQ(::mkdir((work + "/SUB.GOB").c_str(), 0755), 0);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"../NOSUCH.GOB", "goblist: cannot open ../NOSUCH.GOB: No such file or directory\n"},
      {".", "goblist: cannot open .: Is a directory\n"},
      {"sub.gob", "goblist: cannot open sub.gob: Is a directory\n"},  // found without case
      {"", "goblist: cannot open : No such file or directory\n"},
      {"./--help", "goblist: cannot open ./--help: No such file or directory\n"},
      {"../NOWHERE/A.GOB", "goblist: cannot open ../NOWHERE/A.GOB: No such file or directory\n"},
  };
  for (const auto& [name, err] : cases) {
    RunResult r = RunArchive(name);
    EXPECT_EQ(r.status, 255) << name;
    EXPECT_EQ(r.out, "Error: can't open GOB file\n") << name;
    EXPECT_EQ(r.err, err) << name;
  }
  // Without permission to read (which the superuser has anyway).
  WriteText(work + "/LOCKED.GOB", "GOB");
  ASSERT_EQ(::chmod((work + "/LOCKED.GOB").c_str(), 0), 0);
  RunResult r = RunArchive("LOCKED.GOB");
  EXPECT_EQ(r.status, 255);
  if (::geteuid() != 0) {
    EXPECT_EQ(r.out, "Error: can't open GOB file\n");
    EXPECT_EQ(r.err, "goblist: cannot open LOCKED.GOB: Permission denied\n");
  } else {
    EXPECT_EQ(r.out, "Error: Bad number of entries\n");
  }
}

// The program as the shell sees it: each exit status with its streams, the usage.
TEST_F(Goblist, ExitStatusesOfTheProgram) {
  GobWriter whole, partial, bad;
  whole.AddFile("A.TXT", Bytes("alpha"));
  partial.AddFile("A.TXT", Bytes("alpha"));
  partial.AddFile("PRN.TXT", Bytes("printer"));
  bad.AddFile("A.TXT", Bytes("alpha"));
  bad.AddEntry(-1, 1, "BAD.TXT");
  const std::string a = "         A.TXT 0x00000008 5\n";
  struct Case {
    std::string what;
    std::vector<uint8_t> archive;
    std::vector<std::string> args;
    int status;
    std::string out, err;
  };
  for (const Case& c : std::vector<Case>{
           // Further arguments are ignored, --help among them; the name ignores case.
           {"whole", whole.Bytes(), {"../archive.gob", "x", "--help"}, 0, kHeading + a, ""},
           {"partial",
            partial.Bytes(),
            {"../ARCHIVE.GOB"},
            1,
            kHeading + a + "       PRN.TXT 0x0000000d 7\n",
            "goblist: \"PRN.TXT\" not extracted: the name is a DOS device name\n"
            "goblist: 1 of 2 entries not extracted\n"},
           {"error",
            bad.Bytes(),
            {"../ARCHIVE.GOB"},
            255,
            kHeading + a + "       BAD.TXT 0xffffffff 1\nError: Bad GOB start <\n",
            ""},
           {"no argument", whole.Bytes(), {}, 255, "Error: missing arguments\n", ""},
       }) {
    SCOPED_TRACE(c.what);
    WriteBytes(dir / "ARCHIVE.GOB", c.archive);
    RunResult r = RunProgram("goblist", {.args = c.args, .cwd = work});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_EQ(ReadText(work + "/A.TXT"), "alpha");
  RunResult r = RunProgram("goblist", {.args = {"--help"}, .cwd = work});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.starts_with("Usage: goblist ARCHIVE\n")) << r.out;
}

// A write that fails half-way (here the file size limit; a full disk acts the same)
// stops the run with an error; the entry's file is not left half-written and an older
// file of that name stays as it was.
TEST_F(Goblist, AFailedWriteLeavesNoHalfWrittenFile) {
  WriteText(work + "/BIG.DAT", "older file");
  GobWriter gob;
  gob.AddFile("FIRST.DAT", Bytes("first"));
  gob.AddFile("BIG.DAT", Pattern(100000, 4));
  gob.AddFile("AFTER.DAT", Bytes("after"));
  WriteBytes(dir / "ARCHIVE.GOB", gob.Bytes());
  // 64 blocks of 512 bytes: 32 KiB at most per file; SIGXFSZ ignored so the write fails.
  RunResult r =
      RunProgram("/bin/sh", {.args = {"-c", "trap '' XFSZ; ulimit -f 64 && exec \"$0\" \"$@\"",
                                      testing_support::ProgramPath("goblist"), "../ARCHIVE.GOB"},
                             .cwd = work});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, std::string(kHeading) +
                       "     FIRST.DAT 0x00000008 5\n"
                       "       BIG.DAT 0x0000000d 100000\n"
                       "Error: Can't write GOB entry\n");
  EXPECT_EQ(r.err,
            "goblist: \"BIG.DAT\" cannot be written whole: File too large; the file of that "
            "name stays as it was\n");
  EXPECT_EQ(Names(work), (std::vector<std::string>{"BIG.DAT", "FIRST.DAT"}));
  EXPECT_EQ(ReadText(work + "/BIG.DAT"), "older file");
  EXPECT_EQ(ReadText(work + "/FIRST.DAT"), "first");
}

}  // namespace
