/*
 * Checks what the host reports about names on disk: the kind of entry, whether two names mean one
 * file, and what a directory holds. Each test builds real files, links and directories in a
 * scratch directory, then compares the answers with a table or a list. The links matter most,
 * since the answers must describe their target and not the link.
 */
#include "host/core/file_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "support/run_program.h"

namespace {

using testing_support::ScratchDir;
using testing_support::WriteText;

TEST(FileInfo, WhatStandsUnderAName) {
  ScratchDir dir;
  WriteText(dir / "plain.wax", "w");
  WriteText(dir / "locked.wax", "w");
  ::chmod((dir / "locked.wax").c_str(), 0444);
  ::mkdir((dir / "sub").c_str(), 0755);
  ::symlink("plain.wax", (dir / "link.wax").c_str());
  ::symlink("sub", (dir / "link.dir").c_str());
  ::symlink("nosuch", (dir / "dangling").c_str());
  ::mkfifo((dir / "fifo").c_str(), 0600);
  struct Case {
    std::string name;
    bool exists, directory, regular, readOnly;
  };
  // A dangling link is followed to nothing and so does not exist, whereas a fifo exists but is
  // neither a directory nor a regular file.
  for (const Case& c : std::vector<Case>{
           {"plain.wax", true, false, true, false},
           {"locked.wax", true, false, true, true},  // every write bit off, also for root
           {"sub", true, true, false, false},
           {"link.wax", true, false, true, false},  // links are followed
           {"link.dir", true, true, false, false},
           {"dangling", false, false, false, false},
           {"fifo", true, false, false, false},
           {"nosuch", false, false, false, false},
       }) {
    const std::string path = dir / c.name;
    EXPECT_EQ(host::PathExists(path), c.exists) << c.name;
    EXPECT_EQ(host::IsDirectory(path), c.directory) << c.name;
    EXPECT_EQ(host::IsRegularFile(path), c.regular) << c.name;
    EXPECT_EQ(host::IsReadOnlyFile(path), c.readOnly) << c.name;
  }
}

TEST(FileInfo, SameFileComparesTheFileNotTheName) {
  ScratchDir dir;
  WriteText(dir / "S.WAX", "w");
  WriteText(dir / "copy.wax", "w");
  ::symlink("S.WAX", (dir / "link.wax").c_str());
  ::link((dir / "S.WAX").c_str(), (dir / "hard.wax").c_str());
  ::mkdir((dir / "sub").c_str(), 0755);
  struct Case {
    std::string a, b;
    bool same;
  };
  // The hard link and the symbolic link both lead to the file of S.WAX, so they are the same as
  // each other too, although their names share nothing.
  for (const Case& c : std::vector<Case>{
           {"S.WAX", "S.WAX", true},
           {"S.WAX", "sub/../S.WAX", true},
           {"S.WAX", "link.wax", true},
           {"hard.wax", "link.wax", true},
           {"S.WAX", "copy.wax", false},  // same bytes, another file
           {"S.WAX", "nosuch.wax", false},
           {"nosuch.wax", "nosuch.wax", false},  // nothing is no file
       })
    EXPECT_EQ(host::SameFile(dir / c.a, dir / c.b), c.same) << c.a << " " << c.b;
}

TEST(FileInfo, DirectoryEntriesNameEveryEntryButDotAndDotDot) {
  ScratchDir dir;
  WriteText(dir / "B.PAC", "b");
  WriteText(dir / ".hidden", "h");
  ::mkdir((dir / "sub").c_str(), 0755);
  auto entries = host::DirectoryEntries(dir.path());
  ASSERT_TRUE(entries);
  // The host lists entries in no fixed order. Sorted by byte value, the dot comes before B and B
  // before s.
  std::sort(entries->begin(), entries->end());
  EXPECT_EQ(*entries, (std::vector<std::string>{".hidden", "B.PAC", "sub"}));
  // An empty directory gives an empty list, while a missing name or a plain file gives no list at
  // all.
  EXPECT_EQ(host::DirectoryEntries(dir / "sub"), std::vector<std::string>{});
  EXPECT_FALSE(host::DirectoryEntries(dir / "nosuch"));
  EXPECT_FALSE(host::DirectoryEntries(dir / "B.PAC"));
}

}  // namespace
