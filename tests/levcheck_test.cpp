// levcheck: its command line, its inputs (an archive, a level's file, a folder, further
// archives), the report in text and JSON with the exit status, and bad input of every
// kind reported as findings without a crash or a hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "host/core/program_main.h"
#include "levcheck/levcheck_run.h"
#include "support/level_fixtures.h"
#include "support/run_program.h"
#include "tools/samples/gob_writer.h"

namespace {

using levcheck::Levcheck;
using testing_support::FileBytes;
using testing_support::RunOptions;
using testing_support::ScratchDir;

// The status and text of a Stop the call throws; status -1 when it returns.
template <typename Call>
host::Stop StopOf(Call call) {
  try {
    call();
  } catch (const host::Stop& stop) {
    return stop;
  }
  return {"", -1};
}

TEST(Levcheck, CommandLine) {
  struct Case {
    std::vector<std::string> args;
    Levcheck expected;
  };
  const Case cases[] = {
      {{"M.GOB"}, {.input = "M.GOB"}},
      {{"--with", "A.GOB", "M.GOB", "--with=B", "--werror", "--quiet", "--format", "json"},
       {"M.GOB", {"A.GOB", "B"}, true, true, levcheck::OutputFormat::kJson}},
      {{"--format=text", "x.lev"}, {.input = "x.lev"}},
  };
  for (const Case& c : cases) {
    const Levcheck p = levcheck::ReadLevcheckArguments(c.args);
    EXPECT_EQ(p.input, c.expected.input);
    EXPECT_EQ(p.with, c.expected.with);
    EXPECT_EQ(p.werror, c.expected.werror);
    EXPECT_EQ(p.quiet, c.expected.quiet);
    EXPECT_EQ(p.format, c.expected.format);
  }
  struct Bad {
    std::vector<std::string> args;
    const char* problem;
  };
  const Bad bad[] = {
      {{}, "an archive, a level or a folder to check is needed"},
      {{"A.GOB", "B.GOB"}, "one archive, level or folder at a time"},
      {{"A.GOB", "--with"}, "--with needs an archive or a folder"},
      {{"A.GOB", "--with="}, "--with needs an archive or a folder"},
      {{"A.GOB", "--format", "xml"}, "--format takes text or json, not \"xml\""},
      {{"A.GOB", "--werror=1"}, "--werror takes no value"},
      {{"A.GOB", "--strict"}, "unknown option --strict"},
  };
  for (const Bad& b : bad) {
    const host::Stop stop = StopOf([&] { levcheck::ReadLevcheckArguments(b.args); });
    EXPECT_EQ(stop.status, levcheck::kUsageStatus) << b.problem;
    EXPECT_NE(stop.text.find(b.problem), std::string::npos) << stop.text;
    EXPECT_NE(stop.text.find("usage: levcheck"), std::string::npos) << stop.text;
  }
}

class LevcheckRun : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::WriteGobFile(dir / "MISSION.GOB", level.Mission());
    testing_support::WriteGobFile(dir / "GAME.GOB", level.game);
  }
  // The report of a run in the scratch directory, on the host path of each name given.
  std::string Report(Levcheck p, levcheck::LevcheckReport* report = nullptr) {
    p.input = dir / p.input;
    for (std::string& w : p.with) w = dir / w;
    const levcheck::LevcheckReport r = levcheck::CheckInput(p);
    if (report) *report = r;
    return levcheck::FormatReport(p, r);
  }
  testing_support::RunResult Run(std::vector<std::string> args) {
    RunOptions o;
    o.cwd = dir.path();
    o.args = std::move(args);
    return testing_support::RunProgram("levcheck", o);
  }

  ScratchDir dir;
  testing_support::LevelFixture level = testing_support::CleanLevel();
};

TEST_F(LevcheckRun, ArchiveWithTheGamesArchiveBehindIt) {
  EXPECT_EQ(Report({.input = "MISSION.GOB", .with = {"GAME.GOB"}}),
            "0 errors, 0 warnings in 1 level\n");
  const testing_support::RunResult run = Run({"MISSION.GOB", "--with", "GAME.GOB"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "0 errors, 0 warnings in 1 level\n");
}

TEST_F(LevcheckRun, WarningsQuietWerrorAndStatus) {
  // Without the game's archive: its palette and the objects' two files are not found.
  const std::string warnings =
      dir /
          "MISSION.GOB:SECBASE.LEV:3: warning: lev.palette: PALETTE \"SECBASE.PAL\" is in none of "
          "the archives (give the game's archive with --with)\n" +
      dir /
          "MISSION.GOB:SECBASE.O:5: warning: o.file-missing: SPR: \"STORMFIN.WAX\" is in none of "
          "the archives (give the game's archives with --with)\n" +
      dir /
          "MISSION.GOB:SECBASE.O:7: warning: o.file-missing: FME: \"IENERGY.FME\" is in none of "
          "the archives (give the game's archives with --with)\n";
  EXPECT_EQ(Report({.input = "MISSION.GOB"}), warnings + "0 errors, 3 warnings in 1 level\n");
  EXPECT_EQ(Report({.input = "MISSION.GOB", .quiet = true}), "");
  std::string asErrors = warnings;
  for (size_t at; (at = asErrors.find(": warning: ")) != std::string::npos;)
    asErrors.replace(at, 11, ": error: ");
  EXPECT_EQ(Report({.input = "MISSION.GOB", .werror = true, .quiet = true}), asErrors);

  struct Status {
    std::vector<std::string> args;
    int status;
  };
  const Status statuses[] = {
      {{"MISSION.GOB"}, 0},
      {{"MISSION.GOB", "--werror"}, 1},
      {{"--werror", "MISSION.GOB", "--with", "GAME.GOB"}, 0},
      {{"NOSUCH.GOB"}, 2},
      {{"MISSION.GOB", "--with", "NOSUCH.GOB"}, 2},
      {{"MISSION.GOB", "--bogus"}, 2},
      {{"--help"}, 0},
  };
  for (const Status& s : statuses) {
    const testing_support::RunResult run = Run(s.args);
    EXPECT_EQ(run.status, s.status) << s.args[0] << " " << run.err;
  }
}

TEST_F(LevcheckRun, JsonListOfTheFindings) {
  level.texts["SECBASE.O"][1] = "LEVELNAM SECBASE";
  testing_support::WriteGobFile(dir / "MISSION.GOB", level.Mission());
  levcheck::LevcheckReport report;
  const std::string text =
      Report({.input = "MISSION.GOB", .format = levcheck::OutputFormat::kJson});
  const nlohmann::json list = nlohmann::json::parse(Report(
      {.input = "MISSION.GOB", .quiet = true, .format = levcheck::OutputFormat::kJson}, &report));
  ASSERT_TRUE(list.is_array());
  ASSERT_EQ(list.size(), 1u) << list.dump();
  EXPECT_EQ(list[0]["file"], dir / "MISSION.GOB:SECBASE.O");
  EXPECT_EQ(list[0]["line"], 2);
  EXPECT_EQ(list[0]["severity"], "error");
  EXPECT_EQ(list[0]["check"], "text.parse");
  EXPECT_EQ(list[0]["message"], report.findings.at(1).text);
  const nlohmann::json all = nlohmann::json::parse(text);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_TRUE(all[0]["line"].is_number());
  EXPECT_EQ(all[0]["severity"], "warning");
}

TEST_F(LevcheckRun, LevelFileOrFolderShowsTheFilesByTheirPaths) {
  std::filesystem::create_directory(dir / "levels");
  for (const auto& [name, bytes] : level.Mission())
    testing_support::WriteBytes(dir / ("levels/" + (name == "SECBASE.O" ? "secbase.o" : name)),
                                bytes);
  std::filesystem::remove(dir / "levels/SECBASE.GOL");
  const std::string gol =
      dir / "levels/SECBASE.GOL: warning: file.missing: no SECBASE.GOL in " +
      dir / "levels or any --with archive; the game takes the replaced level's\n";
  EXPECT_EQ(Report({.input = "levels/SECBASE.LEV", .with = {"GAME.GOB"}}),
            gol + "0 errors, 1 warning in 1 level\n");
  EXPECT_EQ(Report({.input = "levels", .with = {"GAME.GOB"}}),
            gol + "0 errors, 1 warning in 1 level\n");
  // The O file is found as it is spelled on the disk.
  level.texts["SECBASE.O"][8] = "OBJECTS 5";
  testing_support::WriteBytes(dir / "levels/secbase.o", level.Mission().at("SECBASE.O"));
  EXPECT_NE(Report({.input = "levels/SECBASE.LEV", .with = {"GAME.GOB"}})
                .find(dir / "levels/secbase.o:9: error: text.count:"),
            std::string::npos);

  testing_support::WriteText(dir / "NOTES.TXT", "LEV 2.1\r\n");
  const host::Stop stop = StopOf([&] { Report({.input = "NOTES.TXT"}); });
  EXPECT_EQ(stop.status, 2);
  EXPECT_NE(stop.text.find("NOTES.TXT is neither a level (.LEV) nor a GOB archive"),
            std::string::npos);
}

// Bad input of every kind is a finding of the check that names it, and the run ends.
TEST_F(LevcheckRun, BadInputIsReportedNotFatal) {
  struct Case {
    const char* what;
    std::function<void(FileBytes& mission)> damage;
    std::string finding;  // the start of a finding's line after the archive's name
  };
  const std::string megabyte(1 << 20, 'x');
  const Case cases[] = {
      {"cut file", [](FileBytes& m) { m["SECBASE.LEV"].resize(m["SECBASE.LEV"].size() / 2 - 7); },
       ":SECBASE.LEV:"},
      {"binary data",
       [](FileBytes& m) {
         std::vector<uint8_t>& o = m["SECBASE.O"];
         for (size_t i = 0; i < 100000; ++i) o.push_back(static_cast<uint8_t>(i * 131 % 251));
       },
       ":SECBASE.O:24: error: text.parse:"},
      {"count of two billion",
       [&](FileBytes& m) {
         level.texts["SECBASE.O"][8] = "OBJECTS 2000000000";
         m["SECBASE.O"] = level.Mission().at("SECBASE.O");
       },
       ":SECBASE.O:9: error: text.count:"},
      {"megabyte lines",
       [&](FileBytes& m) {
         level.texts["SECBASE.INF"][1] = "LEVELNAME " + megabyte;
         level.texts["SECBASE.INF"].push_back(megabyte);
         m["SECBASE.INF"] = level.Mission().at("SECBASE.INF");
       },
       ":SECBASE.INF:16: error: text.parse:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    level = testing_support::CleanLevel();
    FileBytes mission = level.Mission();
    c.damage(mission);
    testing_support::WriteGobFile(dir / "MISSION.GOB", mission);
    levcheck::LevcheckReport report;
    const std::string text = Report({.input = "MISSION.GOB", .with = {"GAME.GOB"}}, &report);
    EXPECT_NE(text.find(dir / "MISSION.GOB" + c.finding), std::string::npos)
        << text.substr(0, 2000);
    EXPECT_GT(report.errors, 0u);
    EXPECT_LT(text.size(), 200000u);
  }

  // An archive whose directory lies outside it, and one whose entry does.
  testing_support::WriteGobFile(dir / "MISSION.GOB", testing_support::CleanLevel().Mission());
  samples::GobWriter outside;
  outside.SetDirectoryOffset(1 << 24);
  testing_support::WriteBytes(dir / "OUTSIDE.GOB", outside.Bytes());
  EXPECT_EQ(Report({.input = "OUTSIDE.GOB"}),
            dir / "OUTSIDE.GOB: error: file.archive: the directory lies outside the file\n" +
                "1 error, 0 warnings in 0 levels\n");
  EXPECT_EQ(Report({.input = "MISSION.GOB", .with = {"OUTSIDE.GOB", "GAME.GOB"}}),
            dir / "OUTSIDE.GOB: error: file.archive: the directory lies outside the file\n" +
                "1 error, 0 warnings in 1 level\n");
  samples::GobWriter entry;
  for (const auto& [name, bytes] : testing_support::CleanLevel().Mission())
    if (name == "SECBASE.INF")
      entry.AddEntry(8, 1 << 20, name);
    else
      entry.AddFile(name, bytes);
  testing_support::WriteBytes(dir / "ENTRY.GOB", entry.Bytes());
  EXPECT_EQ(
      Report({.input = "ENTRY.GOB", .with = {"GAME.GOB"}}),
      dir / "ENTRY.GOB:SECBASE.INF: error: file.unreadable: the entry's data lies outside the "
            "archive\n" +
          "1 error, 0 warnings in 1 level\n");
}

}  // namespace
