// --help and --version of every program: answered on standard output with status 0
// when the option is the only argument, and nothing else done (no file written, no
// screen opened); with any other argument beside it the program runs as it always did.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "levelconv/gorvex_front.h"
#include "support/run_program.h"

namespace {

using testing_support::RunOptions;
using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::ScratchDir;

struct ProgramCase {
  const char* name;
  const char* usageStart;  // how the --help text begins
  // The program's own behaviour when --help is not the only argument: its status and a
  // piece of its output (standard output and standard error together).
  int statusWithExtra;
  const char* outputWithExtra;
};

const ProgramCase kPrograms[] = {
    {"waxdump", "Usage: waxdump\n", 1, "What WAX do you want to load?"},
    {"kestrum", "Usage: kestrum\n", 1, "WAX"},
    {"tarnwick", "Usage: tarnwick\n", 1, "WAX"},
    {"quilp", "Usage: quilp NAME.WAX\n", 1, "does not exist"},
    {"dorven", "Usage: dorven\n", 1, "BEMYPAL.PAL"},
    {"gorvex", "GORVEX - converts DOOM levels", 1, "Can't open file "},
    {"goblist", "Usage: goblist ARCHIVE\n", 255, "Error: can't open GOB file"},
    {"dfpng", "Usage: dfpng unpack ", 2, "unknown command "},
    {"gobpack", "Usage: gobpack create ", 2, "unknown command '"},
    {"levpng", "levpng - draws a DF level file", 2, "unknown option --"},
    {"wadlevel", "wadlevel - makes a DOOM map a DF mission", 2, "unknown option --"},
};

class StandardOptions : public testing::TestWithParam<ProgramCase> {
 protected:
  RunResult Run(std::vector<std::string> args) {
    RunOptions options;
    options.args = std::move(args);
    options.cwd = dir_.path();
    // Both graphics programs must answer without a display; headless keeps any other
    // run of theirs off the screen and ends it at the first key read.
    options.env = {"DFKIT_VIDEO=headless", "DFKIT_KEYS=esc"};
    options.timeoutSeconds = 20;
    return RunProgram(GetParam().name, options);
  }
  bool DirectoryEmpty() const { return std::filesystem::is_empty(dir_.path()); }

  ScratchDir dir_;
};

TEST_P(StandardOptions, HelpIsAShortUsageOnStandardOutput) {
  const RunResult r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind(GetParam().usageStart, 0), 0u) << r.out;
  EXPECT_EQ(r.out.back(), '\n');
  EXPECT_LT(std::count(r.out.begin(), r.out.end(), '\n'), 24) << "fits one screen";
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "no terminal control";
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(DirectoryEmpty()) << "--help wrote a file";
}

TEST_P(StandardOptions, VersionNamesTheProgramAndTheToolkit) {
  const RunResult r = Run({"--version"});
  EXPECT_EQ(r.status, 0);
  const std::regex line(std::string(GetParam().name) + R"( \(dfkit\) [0-9]+\.[0-9]+\.[0-9]+\n)");
  EXPECT_TRUE(std::regex_match(r.out, line)) << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(DirectoryEmpty()) << "--version wrote a file";
}

TEST_P(StandardOptions, AnOptionBesideAnotherArgumentIsNotAnswered) {
  for (const auto& args :
       {std::vector<std::string>{"--help", "x"}, std::vector<std::string>{"x", "--version"}}) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, GetParam().statusWithExtra) << args[0] << " " << args[1];
    EXPECT_NE((r.out + r.err).find(GetParam().outputWithExtra), std::string::npos)
        << args[0] << " " << args[1] << ":\n"
        << r.out << r.err;
    EXPECT_EQ(r.out.find("(dfkit) "), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, StandardOptions, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<ProgramCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(StandardOptions, EveryProgramGivesTheSameVersion) {
  std::string first;
  for (const ProgramCase& p : kPrograms) {
    const RunResult r = RunProgram(p.name, {.args = {"--version"}});
    const std::string version = r.out.substr(r.out.find(") ") + 2);
    if (first.empty()) first = version;
    EXPECT_EQ(version, first) << p.name;
  }
}

// gorvex's usage text is the converter's own message for a command line without a map
// or with too many names; --help shows the same text and only it reports success.
TEST(StandardOptions, GorvexUsageTextIsUnchangedForItsOwnCases) {
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {{}, 2},
      {{"a", "b", "c"}, 2},
      {{"/t"}, 2},
      {{"--help"}, 0},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    const RunResult r = RunProgram("gorvex", {.args = c.args, .cwd = dir.path()});
    EXPECT_EQ(r.status, c.status) << testing::PrintToString(c.args);
    EXPECT_EQ(r.out, levelconv::kUsageText) << testing::PrintToString(c.args);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

}  // namespace
