/*
 * Checks lookups of DOS-style names in a host directory: opening, pattern searches, names for
 * creation, replacement on commit, positioned reads and an index of one directory. The DosNames
 * tests share a small tree of mixed-case names, built anew for each test, so a name given in
 * another case succeeds just when its components are matched without regard to case. The InFile
 * and DirectoryIndex tests make their own scratch directories. Several checks depend on order,
 * since a later step reads what an earlier one left on disk.
 */
#include "host/core/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "host/core/replace_file.h"
#include "support/run_program.h"

namespace {

using testing_support::ScratchDir;
using testing_support::WriteText;

class DosNames : public ::testing::Test {
 protected:
  // Sprites is made before sub and before the files in it, because mkdir creates one level at a
  // time.
  void SetUp() override {
    ::mkdir((dir / "Sprites").c_str(), 0755);
    ::mkdir((dir / "Sprites/sub").c_str(), 0755);
    WriteText(dir / "Sprites/sub/MAIN.LEV", "main");
    WriteText(dir / "Sprites/Ana.WAX", "ana");
    WriteText(dir / "hidden.pac", "h");
    ::chmod((dir / "hidden.pac").c_str(), 0400);
  }
  ScratchDir dir;
};

TEST_F(DosNames, LooksUpEachComponentWithoutRegardToCase) {
  struct Case {
    std::string name;
    std::string content;  // empty: must not open
  };
  for (const Case& c : std::vector<Case>{
           {"/sprites/SUB/main.lev", "main"},
           {"\\SPRITES\\sub\\Main.Lev", "main"},
           {"/Sprites/ana.wax", "ana"},
           {"/sprites/nosuch/main.lev", ""},
           {"/sprites", ""},  // a directory is not a file
           {"", ""},
       }) {
    // The empty case goes in without the scratch directory in front. With the prefix it would test
    // the directory itself, not an empty name.
    std::string name = c.name.empty() ? "" : dir.path() + c.name;
    // The backslashes stay in the name behind a prefix with forward slashes, so the lookup has to
    // split at both kinds within one name.
    if (!c.name.empty() && c.name[0] == '\\') {
      name = dir.path();
      for (char ch : c.name) name.push_back(ch);
    }
    auto bytes = host::ReadWholeFile(name);
    if (c.content.empty()) {
      EXPECT_FALSE(bytes.has_value()) << c.name;
    } else {
      ASSERT_TRUE(bytes.has_value()) << c.name;
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.content) << c.name;
    }
  }
}

TEST_F(DosNames, FindFirstFollowsDosRules) {
  struct Case {
    std::string pattern;
    bool found;
  };
  // A ? stands for at most one character here: A?A.WAX fits Ana.WAX, while A?.WAX allows two
  // characters before the dot and Ana has three.
  for (const Case& c : std::vector<Case>{
           {"/SPRITES/*.wax", true},
           {"/sprites/A?A.WAX", true},
           {"/sprites/A?.WAX", false},
           {"/sprites/sub/*", true},
           {"/sprites/*", true},     // Ana.WAX matches; the directory sub never would
           {"/sprites/su?", false},  // only a directory matches
           {"/Sprites", false},
           {"/HIDDEN.PAC", true},  // read-only files count
           {"/nosuch/*.wax", false},
           {"/sprites/sub/", false},
       }) {
    EXPECT_EQ(host::FindFirstFile(dir.path() + c.pattern), c.found) << c.pattern;
  }
  EXPECT_FALSE(host::FindFirstFile(""));
  EXPECT_FALSE(host::FindFirstFile("C:\\MAIN.LEV"));
}

// Directory components take the spelling on disk in both cases. The last component does so only
// when something matches: ana.wax becomes Ana.WAX, but New.Fme has no match and keeps its own
// capitals.
TEST_F(DosNames, CreationReplacesAMatchOrKeepsTheNameAsGiven) {
  EXPECT_EQ(host::ResolveDosNameForCreate(dir.path() + "/SPRITES/ana.wax"),
            dir.path() + "/Sprites/Ana.WAX");
  EXPECT_EQ(host::ResolveDosNameForCreate(dir.path() + "/SPRITES/New.Fme"),
            dir.path() + "/Sprites/New.Fme");
}

TEST_F(DosNames, ReplacingFileAppearsOnlyOnCommit) {
  std::string target = dir / "Sprites/Ana.WAX";
  {
    // The block ends the life of this writer without a Commit, so its destructor has to drop what
    // was written.
    host::ReplacingFile out;
    ASSERT_TRUE(out.Create(dir / "sprites/ANA.wax"));
    ASSERT_TRUE(out.Write("new", 3));
    EXPECT_EQ(testing_support::ReadText(target), "ana");
  }  // abandoned: the old file stays, no temporary file is left
  EXPECT_EQ(testing_support::ReadText(target), "ana");
  host::ReplacingFile out;
  ASSERT_TRUE(out.Create(target));
  ASSERT_TRUE(out.Write("new", 3));
  ASSERT_TRUE(out.Commit());
  EXPECT_EQ(testing_support::ReadText(target), "new");
  // Counting the entries shows that neither the abandoned writer nor the committed one left a
  // temporary file beside the target.
  int entries = 0;
  for (auto it = std::filesystem::directory_iterator(dir / "Sprites");
       it != std::filesystem::directory_iterator(); ++it)
    ++entries;
  EXPECT_EQ(entries, 2);  // Ana.WAX and sub
  EXPECT_FALSE(host::ReplacingFile().Create(dir / "nosuch/x.wax"));
}

TEST(InFile, ReadsAtPositionsAndZeroFillsPastTheEnd) {
  ScratchDir dir;
  WriteText(dir / "f.bin", "abcdef");
  host::InFile f;
  ASSERT_TRUE(f.Open(dir / "F.BIN"));
  EXPECT_EQ(f.Size(), 6);
  char buf[8] = {};
  // The file has 6 bytes, so 2 of the 8 asked for remain from position 4. A negative position or
  // one past the end reads nothing.
  EXPECT_EQ(f.ReadAt(4, buf, 8), 2u);
  EXPECT_EQ(f.ReadAt(-1, buf, 8), 0u);
  EXPECT_EQ(f.ReadAt(100, buf, 8), 0u);
  // Unlike ReadAt, the result has the full length asked for: two bytes from the file, then two
  // zeros.
  auto z = f.ReadZeroFilled(4, 4);
  EXPECT_EQ(z, (std::vector<uint8_t>{'e', 'f', 0, 0}));
}

TEST(InFile, AFileThatCannotBeOpenedSaysWhy) {
  ScratchDir dir;
  ::mkdir((dir / "Sub").c_str(), 0755);
  struct Case {
    std::string name;
    std::errc error;
  };
  // SUB matches the directory Sub in another case, so its error is that of a directory and not
  // that of a missing name.
  for (const Case& c : std::vector<Case>{
           {dir / "nosuch.wax", std::errc::no_such_file_or_directory},
           {dir / "nodir/a.wax", std::errc::no_such_file_or_directory},
           {dir / "SUB", std::errc::is_a_directory},
           {"", std::errc::no_such_file_or_directory},
       }) {
    host::InFile f;
    EXPECT_EQ(f.Open(c.name).error, c.error) << c.name;
    EXPECT_FALSE(f.IsOpen()) << c.name;
  }
}

}  // namespace

namespace {

TEST(DirectoryIndex, AnswersAsTheLookupDoesWithoutReadingTheDirectoryAgain) {
  ScratchDir dir;
  WriteText(dir / "Ana.WAX", "a");
  // Two names that differ only in case need a host file system that tells them apart. Which of
  // them ANA.WAX takes is not fixed here, only that the index and the plain lookup agree.
  WriteText(dir / "ana.wax", "b");
  host::DirectoryIndex index(dir.path());
  EXPECT_EQ(index.PathForCreate("ana.wax"), dir / "ana.wax");  // an exact name first
  EXPECT_EQ(index.PathForCreate("ANA.WAX"), host::ResolveDosNameForCreate(dir / "ANA.WAX"));
  EXPECT_EQ(index.PathForCreate("New.Fme"), dir / "New.Fme");
  EXPECT_TRUE(index.Has("ANA.wax"));
  // Asking for the creation path of New.Fme above did not enter it in the index; that takes a call
  // of Added.
  EXPECT_FALSE(index.Has("new.fme"));
  // A file the program adds is found by later names in another case, as the
  // directory itself would answer once the file exists.
  WriteText(dir / "New.Fme", "n");
  index.Added("New.Fme");
  EXPECT_EQ(index.PathForCreate("NEW.FME"), dir / "New.Fme");
  EXPECT_EQ(index.PathForCreate("NEW.FME"), host::ResolveDosNameForCreate(dir / "NEW.FME"));
}

}  // namespace
