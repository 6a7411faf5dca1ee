// Files on Windows: the cases where Windows behaves differently from other hosts and the
// host layer must make up for it (a name that is open elsewhere, a read-only file, a
// path with a drive letter). The DOS names of both hosts are in dos_files_test.cpp.
// Built for Windows only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "host/core/dos_files.h"
#include "host/core/file_info.h"
#include "host/core/replace_file.h"
#include "host/core/windows_text.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::ScratchDir;
using testing_support::WriteText;

int Entries(const std::string& dir) {
  int n = 0;
  for (auto it = fs::directory_iterator(dir); it != fs::directory_iterator(); ++it) ++n;
  return n;
}

class WindowsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "Sprites/sub");
    WriteText(dir / "Sprites/sub/MAIN.LEV", "main");
    WriteText(dir / "Sprites/Ana.WAX", "ana");
  }
  ScratchDir dir;
};

TEST_F(WindowsFiles, TheScratchPathHasADriveLetter) {
  // Every other case here and in dos_files_test.cpp therefore goes through a drive
  // letter too.
  ASSERT_GE(dir.path().size(), 3u);
  EXPECT_EQ(dir.path()[1], ':');
}

TEST_F(WindowsFiles, AFileOpenElsewhereIsReplacedOrLeftWhole) {
  // Windows 10's rename with POSIX semantics replaces a file that is open; where the
  // file system or Wine does not offer it, the commit fails and the file stays whole.
  std::string target = dir / "Sprites/Ana.WAX";
  host::InFile in;
  ASSERT_TRUE(in.Open(target));
  host::ReplacingFile out;
  ASSERT_TRUE(out.Create(target));
  ASSERT_TRUE(out.Write("rebuilt", 7));
  if (out.Commit()) {
    EXPECT_EQ(ReadText(target), "rebuilt");
  } else {
    EXPECT_EQ(ReadText(target), "ana");
  }
  // The open file reads the bytes it had either way, and no temporary file is left.
  char old[3] = {};
  EXPECT_EQ(in.ReadAt(0, old, 3), 3u);
  EXPECT_EQ(std::string(old, 3), "ana");
  EXPECT_EQ(Entries(dir / "Sprites"), 2);
  in.Close();
  // Once it is closed, it is replaced.
  host::ReplacingFile again;
  ASSERT_TRUE(again.Create(target));
  ASSERT_TRUE(again.Write("rebuilt", 7));
  ASSERT_TRUE(again.Commit());
  EXPECT_EQ(ReadText(target), "rebuilt");
}

TEST_F(WindowsFiles, AReadOnlyFileIsRefusedAndLeftAsItWas) {
  std::string target = dir / "Sprites/Ana.WAX";
  fs::permissions(target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  for (const std::string& name : {target, dir / "sprites/ANA.wax"}) {
    host::ReplacingFile out;
    EXPECT_EQ(out.Create(name).error, host::RefusalError(host::FileRefusal::kReadOnly)) << name;
  }
  EXPECT_EQ(ReadText(target), "ana");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(Entries(dir / "Sprites"), 2);
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(WindowsFiles, AWriteAtAPositionLeavesTheNextWriteWhereItWas) {
  std::string target = dir / "out.bin";
  host::ReplacingFile out;
  ASSERT_TRUE(out.Create(target));
  ASSERT_TRUE(out.Write("abc", 3));
  ASSERT_TRUE(out.WriteAt(0, "X", 1));
  ASSERT_TRUE(out.WriteAt(5, "Z", 1));  // past the end: the gap reads as zero bytes
  ASSERT_TRUE(out.Write("d", 1));
  ASSERT_TRUE(out.Commit(host::ReplacingFile::Flush::kNoFlush));
  EXPECT_EQ(ReadText(target), std::string("Xbcd\0Z", 6));
}

TEST_F(WindowsFiles, TextFilesOfTheCLibraryAreRawBytes) {
  // A line end written by the C library in text mode stays one byte, as the programs'
  // logs and captures must be the same bytes as on other hosts.
  std::string target = dir / "log.txt";
  std::FILE* f = std::fopen(target.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("a\nb\n", f);
  std::fclose(f);
  EXPECT_EQ(ReadText(target), "a\nb\n");
}

// Paths of 248 characters or more reach the wide calls made absolute and with the
// "\\?\" prefix, under which Windows takes them whatever its own long-path setting;
// shorter ones as they are.
TEST(WidePath, LongPathsGetThePrefix) {
  const std::wstring here = fs::current_path().wstring();
  const std::string long200(200, 'a'), long60(60, 'b');
  struct Case {
    std::string given;
    std::wstring wide;
  };
  for (const Case& c : {
           Case{"C:\\short\\A.WAX", L"C:\\short\\A.WAX"},
           Case{"rel/A.WAX", L"rel/A.WAX"},
           Case{"C:/" + long200 + "/" + long60 + "/A.WAX", L"\\\\?\\C:\\" +
                                                               std::wstring(200, L'a') + L"\\" +
                                                               std::wstring(60, L'b') + L"\\A.WAX"},
           Case{"C:\\x\\..\\" + long200 + "\\.\\" + long60,
                L"\\\\?\\C:\\" + std::wstring(200, L'a') + L"\\" + std::wstring(60, L'b')},
           Case{"\\\\server\\share\\" + long200 + "\\" + long60,
                L"\\\\?\\UNC\\server\\share\\" + std::wstring(200, L'a') + L"\\" +
                    std::wstring(60, L'b')},
           Case{long200 + "/" + long60, L"\\\\?\\" + here + (here.back() == L'\\' ? L"" : L"\\") +
                                            std::wstring(200, L'a') + L"\\" +
                                            std::wstring(60, L'b')},
           Case{"\\\\?\\C:\\" + long200 + "\\" + long60,
                L"\\\\?\\C:\\" + std::wstring(200, L'a') + L"\\" + std::wstring(60, L'b')},
       })
    EXPECT_EQ(host::WidePath(c.given), c.wide) << c.given;
}

// A file far below the old limit of 260 characters is made, found, listed, read and
// replaced as any other.
TEST_F(WindowsFiles, PathsBeyond260CharactersWork) {
  std::string deep = dir.path();
  while (deep.size() < 300) deep += "\\" + std::string(40, 'd');
  ASSERT_TRUE(host::MakeDirectories(deep));
  const std::string file = deep + "\\LONG.WAX";
  ASSERT_GT(file.size(), 300u);
  for (const char* text : {"first", "second"}) {
    host::ReplacingFile out;
    ASSERT_TRUE(out.Create(file)) << text;
    ASSERT_TRUE(out.Write(text, std::strlen(text)));
    ASSERT_TRUE(out.Commit());
  }
  EXPECT_TRUE(host::IsRegularFile(file));
  EXPECT_TRUE(host::FindFirstFile(deep + "\\*.wax"));
  EXPECT_EQ(host::DirectoryEntries(deep), std::vector<std::string>{"LONG.WAX"});
  const auto bytes = host::ReadWholeFile(deep + "/long.wax");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "second");
}

}  // namespace
