// DOS names on both hosts, one table each: names looked up without regard to case with
// either separator (the whole path backslashed too, a drive letter and all on Windows),
// find-first, and what becomes of a file created under a name in another case or under
// a DOS device name (a plain file on Linux, refused on Windows).
#include "host/core/dos_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "host/core/replace_file.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::ScratchDir;
using testing_support::WriteText;

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

std::string Backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

std::vector<std::string> EntriesOf(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class DosNames : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "Sprites/sub");
    WriteText(dir / "Sprites/sub/MAIN.LEV", "main");
    WriteText(dir / "Sprites/Ana.WAX", "ana");
    WriteText(dir / "hidden.pac", "h");
    fs::permissions(dir / "hidden.pac", fs::perms::owner_read);
  }
  void TearDown() override {
    fs::permissions(dir / "hidden.pac", fs::perms::owner_write, fs::perm_options::add);
  }
  ScratchDir dir;
};

TEST_F(DosNames, LooksUpEachComponentWithoutRegardToCase) {
  struct Case {
    std::string name;
    std::string content;  // empty: must not open
  };
  for (const Case& c : std::vector<Case>{
           {dir / "sprites/SUB/main.lev", "main"},
           {dir.path() + "\\SPRITES\\sub\\Main.Lev", "main"},
           {Backslashed(dir / "SPRITES/SUB/main.lev"), "main"},  // the whole path
           {dir / "Sprites/ana.wax", "ana"},
           {dir / "sprites/nosuch/main.lev", ""},
           {dir / "sprites", ""},  // a directory is not a file
           {"", ""},
       }) {
    auto bytes = host::ReadWholeFile(c.name);
    ASSERT_EQ(bytes.has_value(), !c.content.empty()) << c.name;
    if (bytes) {
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.content) << c.name;
    }
  }
}

TEST_F(DosNames, FindFirstFollowsDosRules) {
  struct Case {
    std::string pattern;
    bool found;
  };
  for (const Case& c : std::vector<Case>{
           {dir / "SPRITES/*.wax", true},
           {dir.path() + "\\sprites\\A?A.WAX", true},
           {Backslashed(dir / "sprites/ana.wax"), true},  // on Windows with its drive letter
           {dir / "sprites/A?.WAX", false},
           {dir / "sprites/*.wa", false},  // no short-name match: "*.wa" is not "*.wa?"
           {dir / "sprites/sub/*", true},
           {dir / "sprites/*", true},     // Ana.WAX matches; the directory sub never would
           {dir / "sprites/su?", false},  // only a directory matches
           {dir / "Sprites", false},
           {dir / "HIDDEN.PAC", true},  // read-only files count
           {dir / "nosuch/*.wax", false},
           {dir / "sprites/sub/", false},
           {"", false},
           {"C:\\MAIN.LEV", false},  // no drive on Linux, no such file on Windows
       }) {
    EXPECT_EQ(host::FindFirstFile(c.pattern), c.found) << c.pattern;
  }
}

// On Linux the lookup finds the existing names; Windows' file system does that itself,
// so the name stays as given there.
TEST_F(DosNames, CreationReplacesAMatchOrKeepsTheNameAsGiven) {
  struct Case {
    std::string given;
    std::string onLinux;
  };
  for (const Case& c : std::vector<Case>{
           {dir / "SPRITES/ana.wax", dir / "Sprites/Ana.WAX"},
           {dir / "SPRITES/New.Fme", dir / "Sprites/New.Fme"},
       }) {
    EXPECT_EQ(host::ResolveDosNameForCreate(c.given), kWindows ? c.given : c.onLinux);
  }
}

TEST_F(DosNames, AFileReplacedUnderAnotherCaseKeepsItsNameAndAppearsOnlyOnCommit) {
  {
    host::ReplacingFile out;
    ASSERT_TRUE(out.Create(dir / "sprites/ANA.wax"));
    ASSERT_TRUE(out.Write("half", 4));
    EXPECT_EQ(ReadText(dir / "Sprites/Ana.WAX"), "ana");
  }  // abandoned: the old file stays, no temporary file is left
  EXPECT_EQ(ReadText(dir / "Sprites/Ana.WAX"), "ana");
  EXPECT_EQ(EntriesOf(dir / "Sprites"), (std::vector<std::string>{"Ana.WAX", "sub"}));
  host::ReplacingFile out;
  ASSERT_TRUE(out.Create(dir / "sprites/ANA.wax"));
  ASSERT_TRUE(out.Write("new", 3));
  ASSERT_TRUE(out.Commit());
  EXPECT_EQ(ReadText(dir / "Sprites/Ana.WAX"), "new");
  EXPECT_EQ(EntriesOf(dir / "Sprites"), (std::vector<std::string>{"Ana.WAX", "sub"}));
  EXPECT_FALSE(host::ReplacingFile().Create(dir / "nosuch/x.wax"));
  EXPECT_EQ(host::ReplacingFile().Create(dir / "Sprites/sub").error, std::errc::is_a_directory);
}

// The names DOS and Windows take for devices wherever they stand. On Windows they are
// refused as outputs; on Linux they are names like any other.
TEST_F(DosNames, DeviceNamesAreRefusedAsOutputsOnWindowsOnly) {
  struct Case {
    std::string name;
    bool device;
  };
  for (const Case& c : std::vector<Case>{
           {"NUL", true},
           {"con.txt", true},
           {"Aux.Wax", true},
           {"PRN", true},
           {"COM1", true},
           {"lpt9.gob", true},
           {"nul.tar.gz", true},
           {"COM0", false},
           {"LPT10", false},
           {"CONS.TXT", false},
           {"NULL.WAX", false},
           {"A.CON", false},
           {"XNUL", false},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(host::IsDosDeviceName(c.name), c.device);
    host::ReplacingFile out;
    host::FileResult made = out.Create(dir / ("Sprites/" + c.name));
    if (c.device && kWindows) {
      EXPECT_EQ(made.error, host::RefusalError(host::FileRefusal::kDosDeviceName));
      EXPECT_EQ(made.error.message(), "the name is a DOS device name");
    } else {
      ASSERT_TRUE(made) << made.error.message();
      ASSERT_TRUE(out.Write("x", 1));
      ASSERT_TRUE(out.Commit(host::ReplacingFile::Flush::kNoFlush));
      EXPECT_EQ(ReadText(dir / ("Sprites/" + c.name)), "x");
      fs::remove(dir / ("Sprites/" + c.name));
    }
  }
  EXPECT_EQ(EntriesOf(dir / "Sprites"), (std::vector<std::string>{"Ana.WAX", "sub"}));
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
  fs::create_directory(dir / "Sub");
  struct Case {
    std::string name;
    std::errc error;
  };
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

#ifndef _WIN32
// Two names that differ only in case stand side by side only where the file system
// tells case apart.
TEST(DirectoryIndex, AnswersAsTheLookupDoesWithoutReadingTheDirectoryAgain) {
  ScratchDir dir;
  WriteText(dir / "Ana.WAX", "a");
  WriteText(dir / "ana.wax", "b");
  host::DirectoryIndex index(dir.path());
  EXPECT_EQ(index.PathForCreate("ana.wax"), dir / "ana.wax");  // an exact name first
  EXPECT_EQ(index.PathForCreate("Ana.WAX"), dir / "Ana.WAX");  // whichever was read first
  EXPECT_EQ(index.PathForCreate("ANA.WAX"), host::ResolveDosNameForCreate(dir / "ANA.WAX"));
  EXPECT_EQ(index.PathForCreate("New.Fme"), dir / "New.Fme");
  EXPECT_TRUE(index.Has("ANA.wax"));
  EXPECT_FALSE(index.Has("new.fme"));
  // A file the program adds is found by later names in another case, as the
  // directory itself would answer once the file exists.
  WriteText(dir / "New.Fme", "n");
  index.Added("New.Fme");
  EXPECT_EQ(index.PathForCreate("NEW.FME"), dir / "New.Fme");
  EXPECT_EQ(index.PathForCreate("NEW.FME"), host::ResolveDosNameForCreate(dir / "NEW.FME"));
}
#endif

}  // namespace
