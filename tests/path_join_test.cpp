// Output paths a program names: a directory and a file name joined by one separator of
// the system's kind, none added after a separator already there. Run on both systems.
#include <gtest/gtest.h>

#include <string>

#include "host/core/dos_files.h"
#include "host/core/file_info.h"

namespace {

TEST(JoinPath, OneSeparatorOfTheSystemsKind) {
  const std::string sep(1, host::HostPathSeparator());
  const bool windows = sep == "\\";
  struct Case {
    std::string dir, joined;  // joined: "|" stands for the system's separator
  };
  for (const Case& c :
       {Case{"", "A.FME"}, Case{"out", "out|A.FME"}, Case{"out/", "out/A.FME"},
        Case{"a/b", "a/b|A.FME"}, Case{".", ".|A.FME"}, Case{"/", "/A.FME"},
        Case{"C:\\work\\ex2\\", windows ? "C:\\work\\ex2\\A.FME" : "C:\\work\\ex2\\|A.FME"},
        Case{"C:\\work\\ex2", "C:\\work\\ex2|A.FME"}}) {
    std::string expected = c.joined;
    for (size_t at = expected.find('|'); at != std::string::npos; at = expected.find('|'))
      expected.replace(at, 1, sep);
    EXPECT_EQ(host::JoinPath(c.dir, "A.FME"), expected) << c.dir;
  }
}

}  // namespace
