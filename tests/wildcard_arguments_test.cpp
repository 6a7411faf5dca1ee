// Wildcards in file arguments, expanded as a shell in the C locale expands them: the
// names of the pattern's folder that match its last component, sorted, the folder part
// kept as given; a pattern that matches nothing is an error naming it. Run on both
// systems; only Windows applies it to a program's own command line.
#include "host/core/wildcard_arguments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/core/exit_hooks.h"
#include "host/core/file_info.h"
#include "host/core/program_main.h"
#include "support/run_program.h"

namespace {

using testing_support::ScratchDir;
using Args = std::vector<std::string>;

TEST(ExpandWildcards, PatternsBecomeTheNamesTheyMatch) {
  ScratchDir dir;
  std::filesystem::create_directories(dir / "ship/sub");
  for (const char* name : {"ship/B.WAX", "ship/a.wax", "ship/c.WAX", "ship/.hidden.wax",
                           "ship/X.FME", "ship/sub/d.wax", "ship/AB.WAX"})
    testing_support::WriteText(dir / name, "x");
  const std::string d = dir.path();
  struct Case {
    Args given, expanded;
  };
  for (const Case& c : std::vector<Case>{
           {{"create", "A.GOB", "--force"}, {"create", "A.GOB", "--force"}},
           {{"create", d + "/ship/*.WAX"},
            {"create", d + "/ship/AB.WAX", d + "/ship/B.WAX", d + "/ship/a.wax",
             d + "/ship/c.WAX"}},
           {{d + "/ship\\?.wax", "-C", "out"},
            {d + "/ship\\B.WAX", d + "/ship\\a.wax", d + "/ship\\c.WAX", "-C", "out"}},
           {{d + "/SHIP/*.fme", d + "/ship/s*"}, {d + "/SHIP/X.FME", d + "/ship/sub"}},
           {{d + "/ship/.*"}, {d + "/ship/.hidden.wax"}},
       })
    EXPECT_EQ(host::ExpandWildcards(c.given), c.expanded) << c.given[0];
  for (const std::string& pattern : {d + "/ship/*.BM", d + "/nosuch/*.WAX", d + "/s*/a.wax"}) {
    try {
      host::ExpandWildcards({"check", pattern});
      ADD_FAILURE() << pattern;
    } catch (const host::Stop& stop) {
      EXPECT_EQ(stop.text, host::ProgramName() + ": no file matches " + pattern);
      EXPECT_EQ(stop.status, 1);
    }
  }
}

// A program's own command line: expanded only where no shell did.
TEST(ExpandWildcardArguments, OnlyWhereTheShellDoesNot) {
  ScratchDir dir;
  testing_support::WriteText(dir / "one.wax", "x");
  std::string program = "prog", command = "check", pattern = dir / "*.wax";
  char* given[] = {program.data(), command.data(), pattern.data(), nullptr};
  int argc = 3;
  char** argv = given;
  host::ExpandWildcardArguments(argc, argv);
  ASSERT_EQ(argc, 3);
  EXPECT_EQ(std::string(argv[0]), "prog");
  EXPECT_EQ(std::string(argv[2]), host::HostShellExpandsWildcards() ? pattern : dir / "one.wax");
  EXPECT_EQ(argv[3], nullptr);
}

}  // namespace
