// The sources of a level's files: a folder, a GOB archive and memory answer alike (names
// found without regard to case, listed in their own order, read whole, shown as the
// modder knows them), and a chain answers with the first source that holds a name.
#include "level/file_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "support/run_program.h"
#include "tools/samples/gob_writer.h"

namespace {

using level::FileSource;
using testing_support::ScratchDir;
using Bytes = std::vector<uint8_t>;

const Bytes kLev = {'L', 'E', 'V'};
const Bytes kInf = {'I', 'N', 'F', '\r', '\n'};

// A source holding SecBase.LEV and SECBASE.INF, made in dir, and how it shows the INF.
struct Made {
  std::unique_ptr<FileSource> source;
  std::string shownInf;
};

struct SourceCase {
  const char* what;
  std::function<Made(const ScratchDir& dir)> make;
  std::vector<std::string> names;
};

const SourceCase kSourceCases[] = {
    {"folder",
     [](const ScratchDir& dir) {
       testing_support::WriteBytes(dir / "SECBASE.INF", kInf);
       testing_support::WriteBytes(dir / "SecBase.LEV", kLev);
       return Made{std::make_unique<level::FolderSource>(dir.path()), dir / "SECBASE.INF"};
     },
     {"SECBASE.INF", "SecBase.LEV"}},
    {"archive",
     [](const ScratchDir& dir) {
       samples::GobWriter gob;
       gob.AddFile("SecBase.LEV", kLev);
       gob.AddFile("SECBASE.INF", kInf);
       testing_support::WriteBytes(dir / "MISSION.GOB", gob.Bytes());
       return Made{std::make_unique<level::GobSource>(dir / "MISSION.GOB"),
                   dir / "MISSION.GOB:SECBASE.INF"};
     },
     {"SecBase.LEV", "SECBASE.INF"}},
    {"memory",
     [](const ScratchDir&) {
       auto source = std::make_unique<level::MemorySource>("MISSION.GOB");
       source->Put("SecBase.LEV", kLev);
       source->Put("secbase.inf", kLev);
       source->Put("SECBASE.INF", kInf);  // replaces the entry of that name
       return Made{std::move(source), "MISSION.GOB:SECBASE.INF"};
     },
     {"SecBase.LEV", "SECBASE.INF"}},
};

TEST(FileSource, EverySourceFindsListsReadsAndShowsAlike) {
  for (const SourceCase& c : kSourceCases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    Made made = c.make(dir);
    const FileSource& source = *made.source;
    EXPECT_EQ(source.Names(), c.names);
    EXPECT_EQ(source.Find("secbase.lev"), "SecBase.LEV");
    EXPECT_EQ(source.Find("SECBASE.INF"), "SECBASE.INF");
    EXPECT_EQ(source.Find("SECBASE.O"), std::nullopt);
    EXPECT_EQ(source.Find(""), std::nullopt);
    EXPECT_EQ(source.Read("SecBase.LEV"), kLev);
    EXPECT_EQ(source.Read("SECBASE.INF"), kInf);
    EXPECT_EQ(source.Shown("SECBASE.INF"), made.shownInf);
  }
}

TEST(FileSource, FolderFindsNoPathsAndNoFolders) {
  ScratchDir dir;
  testing_support::WriteBytes(dir / "A.BM", kLev);
  std::filesystem::create_directory(dir.path() + "/SUB");
  testing_support::WriteBytes(dir / "SUB/B.BM", kLev);
  level::FolderSource source(dir.path() + "/");
  EXPECT_EQ(source.Names(), std::vector<std::string>{"A.BM"});
  for (const char* name : {"SUB", "sub/b.bm", "SUB\\B.BM", "../A.BM", ".", "..", "C:A.BM"})
    EXPECT_EQ(source.Find(name), std::nullopt) << name;
  EXPECT_EQ(source.Shown("A.BM"), dir.path() + "/A.BM");
  EXPECT_EQ(source.Name(), dir.path());
  EXPECT_EQ(level::FolderSource("").Name(), ".");
  EXPECT_EQ(level::FolderSource("").Shown("A.BM"), "A.BM");
}

TEST(FileSource, ArchiveFaultsAreSourceErrors) {
  ScratchDir dir;
  samples::GobWriter gob;
  gob.AddFile("GOOD.INF", kInf);
  gob.AddFile("SECOND.INF", kLev);
  gob.AddFile("GOOD.INF", kLev);        // a second entry of one name: the first is found
  gob.AddEntry(4, 1 << 30, "CUT.LEV");  // data past the end of the archive
  testing_support::WriteBytes(dir / "A.GOB", gob.Bytes());
  level::GobSource source(dir / "A.GOB");
  EXPECT_EQ(source.Read(*source.Find("good.inf")), kInf);
  ASSERT_EQ(source.Find("cut.lev"), "CUT.LEV");
  EXPECT_THROW(source.Read("CUT.LEV"), level::SourceError);

  struct Case {
    const char* what;
    Bytes bytes;
    std::string why;
  };
  samples::GobWriter outside;
  outside.SetDirectoryOffset(1 << 20);
  samples::GobWriter count;
  count.SetEntryCount(2000000000);
  const Case cases[] = {
      {"not an archive", {'L', 'E', 'V', ' ', '2', '.', '1', '\n'}, "not a GOB archive"},
      {"directory outside", outside.Bytes(), "the directory lies outside the file"},
      {"count of two billion", count.Bytes(), "bad number of entries"},
  };
  for (const Case& c : cases) {
    testing_support::WriteBytes(dir / "BAD.GOB", c.bytes);
    try {
      level::GobSource bad(dir / "BAD.GOB");
      ADD_FAILURE() << c.what << ": opened";
    } catch (const level::SourceError& e) {
      EXPECT_EQ(e.what(), c.why) << c.what;
    }
  }
  EXPECT_THROW(level::GobSource(dir / "NONE.GOB"), level::SourceError);
  EXPECT_TRUE(level::IsGobFile(dir / "A.GOB"));
  EXPECT_FALSE(level::IsGobFile(dir / "NONE.GOB"));
}

TEST(FileSource, ChainAnswersWithTheFirstSourceThatHoldsTheName) {
  auto mission = std::make_unique<level::MemorySource>("MISSION.GOB");
  mission->Put("SECBASE.LEV", kLev);
  auto game = std::make_unique<level::MemorySource>("GAME.GOB");
  game->Put("secbase.lev", kInf);
  game->Put("SECBASE.PAL", kInf);
  level::SourceChain chain;
  chain.Add(std::move(mission));
  chain.Add(std::move(game));
  EXPECT_EQ(chain.First().Name(), "MISSION.GOB");
  EXPECT_EQ(chain.Find("SecBase.Lev")->Shown(), "MISSION.GOB:SECBASE.LEV");
  EXPECT_EQ(chain.Find("SecBase.Lev")->Read(), kLev);
  EXPECT_EQ(chain.Find("secbase.pal")->Shown(), "GAME.GOB:SECBASE.PAL");
  EXPECT_FALSE(chain.Find("SECBASE.O"));
}

}  // namespace
