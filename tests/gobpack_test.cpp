// gobpack: archives it writes against goblist and the sample writer, add, remove, list
// and extract, entry names, and every bad input with the archive left as it was; run
// in-process, and as a program for its usage and statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "gob/gob_list.h"
#include "gob/gob_pack.h"
#include "support/fault_fixtures.h"
#include "support/in_process.h"
#include "support/run_program.h"
#include "support/sprite_fixtures.h"
#include "tools/samples/gob_writer.h"

namespace {

namespace fs = std::filesystem;
using samples::GobWriter;
using testing_support::Pattern;
using testing_support::ReadBytes;
using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::WriteBytes;
using Bytes = std::vector<uint8_t>;
using Files = std::vector<std::pair<std::string, Bytes>>;

// The archive the game's layout gives for these entries.
Bytes GameArchive(const Files& entries) {
  // The sample writer is independent of gobpack, so comparing whole archives checks the header,
  // the offsets, the order of entries and the directory together. The entries are laid out in the
  // order given.
  GobWriter gob;
  for (const auto& [name, bytes] : entries) gob.AddFile(name, bytes);
  return gob.Bytes();
}

// gobpack's command line, parsed and run in-process in cwd.
RunResult Gob(const std::string& cwd, const std::vector<std::string>& args) {
  return testing_support::RunInProcess("gobpack", cwd, [&](std::FILE* out, std::FILE* err) {
    std::vector<std::string> words = {"gobpack"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    gobpack::GobPack state = gobpack::ParseGobPack(static_cast<int>(words.size()), argv.data());
    state.out = out;
    state.err = err;
    return gobpack::RunCommand(state);
  });
}

// goblist, in-process, extracting the archive into cwd.
RunResult Goblist(const std::string& cwd, const std::string& archive) {
  return testing_support::RunInProcess("goblist", cwd, [&](std::FILE* out, std::FILE* err) {
    goblist::GobList state;
    state.archiveName = archive;
    state.out = out;
    state.err = err;
    return goblist::ListGob(state);
  });
}

// Takes in subdirectories and hidden files too, so a temporary file left behind shows up in a
// comparison.
std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

class Gobpack : public ::testing::Test {
 protected:
  RunResult Run(const std::vector<std::string>& args) { return Gob(dir.path(), args); }
  void Put(const std::string& name, const Bytes& bytes) {
    fs::create_directories(fs::path(dir / name).parent_path());
    WriteBytes(dir / name, bytes);
  }
  void PutAll(const Files& files) {
    for (const auto& [name, bytes] : files) Put(name, bytes);
  }
  Bytes Get(const std::string& name) { return ReadBytes(dir / name); }
  ScratchDir dir;
};

// The tests refer to these by index as well as by name, so the order matters: 0 is SPRITE.WAX, 1
// the empty entry and 2 the large one.
const Files kThree = {
    {"SPRITE.WAX", Pattern(40000, 1)},
    {"EMPTY.TXT", {}},
    {"BIG.BIN", Pattern((1 << 20) + 3, 2)},  // more than one copy buffer
};

TEST_F(Gobpack, CreateThenGoblistExtractsTheSameBytes) {
  Put("in/sub/sprite.wax", kThree[0].second);
  Put("in/Empty.txt", kThree[1].second);
  Put("BIG.BIN", kThree[2].second);
  RunResult r = Run({"create", "OUT.GOB", "in/sub/sprite.wax", "in/Empty.txt", "BIG.BIN"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Get("OUT.GOB"), GameArchive(kThree));

  fs::create_directory(dir / "x");
  RunResult g = Goblist(dir / "x", "../OUT.GOB");
  ASSERT_EQ(g.status, 0) << g.out;
  EXPECT_EQ(Names(dir / "x"), (std::set<std::string>{"SPRITE.WAX", "EMPTY.TXT", "BIG.BIN"}));
  for (const auto& [name, bytes] : kThree) EXPECT_EQ(Get("x/" + name), bytes) << name;

  RunResult l = Run({"list", "OUT.GOB"});
  EXPECT_EQ(l.status, 0);
  EXPECT_EQ(l.out, "SPRITE.WAX\nEMPTY.TXT\nBIG.BIN\n");
  // Sizes and data offsets in bytes, then the name.
  const std::string sizes =
      "     40000          8 SPRITE.WAX\n"
      "         0      40008 EMPTY.TXT\n"
      "   1048579      40008 BIG.BIN\n";
  for (const char* option : {"-l", "--long"}) {
    l = Run({"list", option, "OUT.GOB"});
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.out, sizes) << option;
  }
}

TEST_F(Gobpack, PackingAGoblistExtractionGivesTheIdenticalArchive) {
  const Files entries = {{"LEVEL.LEV", Pattern(3000, 3)},
                         {"A", Pattern(1, 4)},
                         {"ZERO.DAT", {}},
                         {"12345678.ABC", Pattern(70001, 5)},
                         {"PAL.PAL", Pattern(768, 6)}};
  const Bytes original = GameArchive(entries);
  Put("ORIG.GOB", original);
  fs::create_directory(dir / "x");
  ASSERT_EQ(Goblist(dir / "x", "../ORIG.GOB").status, 0);
  std::vector<std::string> args = {"create", "NEW.GOB"};
  for (const auto& entry : entries) args.push_back("x/" + entry.first);
  RunResult r = Run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Get("NEW.GOB"), original);
}

TEST_F(Gobpack, AddReplacesInPlaceAndAppendsInOrder) {
  // Runs of untouched entries on both sides of the replaced one, an empty one among them.
  const Files before = {{"A.DAT", Pattern(10, 1)},      {"Z.DAT", {}},
                        {"Y.DAT", Pattern(1500000, 4)}, {"B.DAT", Pattern(20, 2)},
                        {"C.DAT", Pattern(30, 3)},      {"X.DAT", Pattern(40, 5)}};
  Put("A.GOB", GameArchive(before));
  Put("new/b.dat", Pattern(25000, 7));
  Put("E.DAT", Pattern(5, 9));
  Put("D.DAT", Pattern(1, 8));
  // B.DAT grows from 20 to 25000 bytes but keeps its fourth place, so the starts of C.DAT and
  // X.DAT have to move. E.DAT and D.DAT are new and go to the end in the order of the arguments,
  // unsorted. The name b.dat matches the entry B.DAT without regard to case.
  RunResult r = Run({"add", "A.GOB", "E.DAT", "new/b.dat", "D.DAT"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Get("A.GOB"), GameArchive({before[0],
                                       before[1],
                                       before[2],
                                       {"B.DAT", Pattern(25000, 7)},
                                       before[4],
                                       before[5],
                                       {"E.DAT", Pattern(5, 9)},
                                       {"D.DAT", Pattern(1, 8)}}));
}

TEST_F(Gobpack, RemoveKeepsTheOrderOfTheRest) {
  const Files four = {{"A.DAT", Pattern(10, 1)},
                      {"B.DAT", Pattern(20, 2)},
                      {"C.DAT", Pattern(30, 3)},
                      {"D.DAT", Pattern(40, 4)}};
  Put("A.GOB", GameArchive(four));
  // The names are given in another order and partly in another case than in the archive. Neither
  // affects what remains: B.DAT, then D.DAT, moved together with new starts.
  RunResult r = Run({"remove", "A.GOB", "c.dat", "A.DAT"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Get("A.GOB"), GameArchive({four[1], four[3]}));
  r = Run({"remove", "A.GOB", "B.DAT", "D.DAT"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Removing the last entries leaves a valid archive of no entries, not a missing file, and
  // listing it succeeds with no output.
  EXPECT_EQ(Get("A.GOB"), GameArchive({}));
  EXPECT_EQ(Run({"list", "A.GOB"}).out, "");
}

TEST_F(Gobpack, AnArchiveOfAnotherLayoutIsRewrittenInTheGamesAndSaysSo) {
  GobWriter odd;  // the fourth byte, an overlap, a gap and a name field with bytes past its NUL
  odd.SetFourthByte(0);
  odd.AddFile("A.DAT", Pattern(100, 1));
  // These 7 bytes belong to no entry. A.DAT occupies 8 to 108, so they push B.DAT from 108 to 115.
  odd.AddData(Pattern(7, 9));
  odd.AddFile("B.DAT", Pattern(50, 2));
  // The entry covers the first 10 bytes of A.DAT, from 8 to 18, and adds no data of its own.
  odd.AddEntry(8, 10, "SHARED.DAT");
  Put("ODD.GOB", odd.Bytes());
  Put("C.DAT", Pattern(3, 3));
  RunResult r = Run({"add", "ODD.GOB", "C.DAT"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The notice goes to standard error and the status stays 0: the change of layout is reported,
  // not refused.
  EXPECT_NE(r.err.find("gobpack: ODD.GOB was not in the game's layout"), std::string::npos)
      << r.err;
  const Bytes a = Pattern(100, 1);
  // Rewriting drops the 7 stray bytes and gives SHARED.DAT its own copy of the 10 bytes it used to
  // share. The contents of the entries are kept, while the archive's former offsets are not.
  EXPECT_EQ(Get("ODD.GOB"), GameArchive({{"A.DAT", a},
                                         {"B.DAT", Pattern(50, 2)},
                                         {"SHARED.DAT", Bytes(a.begin(), a.begin() + 10)},
                                         {"C.DAT", Pattern(3, 3)}}));
  // Now in the game's layout: nothing more to say.
  r = Run({"remove", "ODD.GOB", "SHARED.DAT"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

TEST_F(Gobpack, ExtractsSelectedOrAllEntriesIntoADirectory) {
  Put("A.GOB", GameArchive(kThree));
  // The names are given in reverse order and in mixed case; the output follows the directory and
  // uses the archive's spelling. An entry that is not named, like EMPTY.TXT, is not written.
  RunResult r = Run({"extract", "A.GOB", "big.bin", "Sprite.Wax"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "SPRITE.WAX\nBIG.BIN\n");  // in directory order
  EXPECT_EQ(Get("SPRITE.WAX"), kThree[0].second);
  EXPECT_EQ(Get("BIG.BIN"), kThree[2].second);
  EXPECT_FALSE(testing_support::FileExistsOnHost(dir / "EMPTY.TXT"));

  r = Run({"extract", "-C", "out/all", "A.GOB"});  // a missing directory is made, not its parent
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("out/all: cannot create the directory"), std::string::npos) << r.err;
  fs::create_directory(dir / "out");
  // With out in place the same command succeeds, as only the last part of the path has to be made.
  // -C may stand before the archive, as here, or after it, as in the tests below.
  r = Run({"extract", "-C", "out/all", "A.GOB"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The printed paths include the directory given with -C, so they can be used from where the
  // program was started.
  EXPECT_EQ(r.out, "out/all/SPRITE.WAX\nout/all/EMPTY.TXT\nout/all/BIG.BIN\n");
  for (const auto& [name, bytes] : kThree) EXPECT_EQ(Get("out/all/" + name), bytes) << name;
  EXPECT_EQ(Names(dir / "out/all"), (std::set<std::string>{"SPRITE.WAX", "EMPTY.TXT", "BIG.BIN"}));
}

TEST_F(Gobpack, ExtractReplacesExistingFilesOnlyWithForce) {
  Put("A.GOB", GameArchive(kThree));
  // The existing file differs from the entry in case alone, and this must count as a conflict even
  // on a file system that would keep both names.
  Put("out/sprite.wax", {'o', 'l', 'd'});  // the same name to the game
  RunResult r = Run({"extract", "A.GOB", "-C", "out"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("out/sprite.wax: exists (--force replaces it)"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  // SPRITE.WAX is in the way, yet EMPTY.TXT and BIG.BIN are not written either: conflicts are
  // looked for before the first file is created.
  EXPECT_EQ(Names(dir / "out"), std::set<std::string>{"sprite.wax"}) << "nothing written";
  EXPECT_EQ(Get("out/sprite.wax"), (Bytes{'o', 'l', 'd'}));

  // With --force the existing file is replaced under its own spelling, which the output shows too.
  // No second file SPRITE.WAX appears beside it.
  r = Run({"extract", "--force", "A.GOB", "SPRITE.WAX", "-C", "out"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "out/sprite.wax\n");
  EXPECT_EQ(Get("out/sprite.wax"), kThree[0].second);
  EXPECT_EQ(Names(dir / "out"), std::set<std::string>{"sprite.wax"});
}

TEST_F(Gobpack, ExtractNeverWritesOutsideItsDirectory) {
  GobWriter gob;
  gob.AddFile("GOOD.DAT", Pattern(10, 1));
  // The unusable names each stand for one way out: a parent directory, an absolute path, a DOS
  // separator, a device and a directory. They lie between GOOD.DAT and its duplicate, so that
  // duplicate is reached only if a skipped name does not end the run.
  gob.AddFile("../UP.DAT", Pattern(10, 2));
  gob.AddFile("/ABS.DAT", Pattern(10, 3));
  gob.AddFile("SUB\\X.DAT", Pattern(10, 4));
  gob.AddFile("CON", Pattern(10, 5));
  gob.AddFile("..", Pattern(10, 6));
  gob.AddFile("good.dat", Pattern(10, 7));  // a second entry of that name
  Put("A.GOB", gob.Bytes());
  fs::create_directory(dir / "out");
  RunResult r = Run({"extract", "A.GOB", "-C", "out"});
  // Skipping an entry makes the status 1 although the rest was extracted. Here goblist differs, as
  // it returns 0 after refusing a name.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "out/GOOD.DAT\n");
  for (const char* skipped : {"'../UP.DAT' skipped", "'/ABS.DAT' skipped", "'SUB\\X.DAT' skipped",
                              "'CON' skipped: the name is a DOS device name", "'..' skipped",
                              "'good.dat' skipped: an earlier entry has that name"})
    EXPECT_NE(r.err.find(skipped), std::string::npos) << skipped << "\n" << r.err;
  EXPECT_EQ(Names(dir / "out"), std::set<std::string>{"GOOD.DAT"});
  // The seed 1 belongs to the first of the two entries of that name. The later good.dat, with seed
  // 7, did not replace it, unlike in goblist, where the later entry wins.
  EXPECT_EQ(Get("out/GOOD.DAT"), Pattern(10, 1));
  // ../UP.DAT would have landed here, next to out.
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"A.GOB", "out"}));
}

TEST_F(Gobpack, EntryNamesFromFileNames) {
  struct Case {
    std::string file;
    std::string message;  // empty: accepted, under the upper-cased name
  };
  for (const Case& c : std::vector<Case>{
           {"lower.wax", ""},
           {"MiXeD.Lev", ""},
           {"d/12345678.123", ""},
           {"d/123456789.TXT",
            "d/123456789.TXT: the entry name '123456789.TXT' is not of the DOS form"},
           {"A.WAXX", "A.WAXX: the entry name 'A.WAXX' is not of the DOS form"},
           {"LONGNAME.LONGER", "the entry name 'LONGNAME.LONGER' is not of the DOS form"},
           {".hidden", "'.HIDDEN' is not of the DOS form"},
           {"a.b.c", "'A.B.C' has more than one dot"},
           {"with space", "'WITH SPACE' has a character that DOS does not allow"},
           {"plus+.wax", "has a character that DOS does not allow"},
           {"nul", "'NUL' is a DOS device name"},
           {"com1.txt", "'COM1.TXT' is a DOS device name"},
           {"Lpt9.Wax", "'LPT9.WAX' is a DOS device name"},
           {"aux.", "'AUX.' is not of the DOS form"},
       }) {
    ScratchDir scratch;
    fs::create_directories(fs::path(scratch / c.file).parent_path());
    WriteBytes(scratch / c.file, Pattern(5, 1));
    RunResult r = Gob(scratch.path(), {"create", "A.GOB", c.file});
    if (c.message.empty()) {
      EXPECT_EQ(r.status, 0) << c.file << r.err;
      RunResult l = Gob(scratch.path(), {"list", "A.GOB"});
      EXPECT_EQ(l.out, fs::path(c.file).filename().string() == "lower.wax"   ? "LOWER.WAX\n"
                       : fs::path(c.file).filename().string() == "MiXeD.Lev" ? "MIXED.LEV\n"
                                                                             : "12345678.123\n")
          << c.file;
    } else {
      EXPECT_EQ(r.status, 1) << c.file;
      EXPECT_NE(r.err.find("gobpack: "), std::string::npos);
      EXPECT_NE(r.err.find(c.message), std::string::npos) << c.file << ": " << r.err;
      EXPECT_FALSE(testing_support::FileExistsOnHost(scratch / "A.GOB")) << c.file;
    }
  }
}

TEST_F(Gobpack, TwoFilesOfOneEntryNameAreRefused) {
  Put("a/Hero.wax", Pattern(5, 1));
  Put("b/HERO.WAX", Pattern(5, 2));
  // The archive exists before both commands. create would replace it on success, so this also
  // shows that the clash is found before the old archive is touched.
  Put("A.GOB", GameArchive({{"X", {1}}}));
  for (const char* command : {"create", "add"}) {
    RunResult r = Run({command, "A.GOB", "a/Hero.wax", "b/HERO.WAX"});
    EXPECT_EQ(r.status, 1) << command;
    // The message quotes both paths as they were typed, since the shared entry name alone would
    // not tell which files clash.
    EXPECT_NE(r.err.find("a/Hero.wax and b/HERO.WAX give the same entry name HERO.WAX"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Get("A.GOB"), GameArchive({{"X", {1}}})) << command;
  }
}

// Every failure: status 1 (2 for the command line), a message naming the problem, and
// the directory as it was: the archive unchanged, no temporary file, nothing extracted.
TEST(GobpackBadInput, LeavesEverythingAsItWas) {
  struct Case {
    const char* what;
    std::function<void(const std::string& dir)> prepare;  // after A.GOB and B.DAT
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::string sparse = "SPARSE.BIN";
  auto sparseFile = [sparse](int64_t size) {
    return [sparse, size](const std::string& dir) {
      std::ofstream(dir + "/" + sparse).close();
      fs::resize_file(dir + "/" + sparse, static_cast<uintmax_t>(size));
    };
  };
  auto archive = [](const Bytes& bytes) {
    return [bytes](const std::string& dir) { WriteBytes(dir + "/A.GOB", bytes); };
  };
  auto nothing = [](const std::string&) {};
  auto makeDir = [](const char* name) {
    return [name](const std::string& dir) { fs::create_directory(dir + "/" + name); };
  };
  Bytes notGob = GameArchive({{"A.DAT", Pattern(10, 1)}});
  notGob[0] = 'P';
  GobWriter outside;
  outside.AddFile("A.DAT", Pattern(10, 1));
  outside.SetDirectoryOffset(5000);
  GobWriter pastEnd;
  pastEnd.AddFile("A.DAT", Pattern(10, 1));
  pastEnd.AddEntry(8, 5000, "LONG.DAT");
  GobWriter negative;
  negative.AddFile("A.DAT", Pattern(10, 1));
  negative.AddEntry(8, -1, "NEG.DAT");
  GobWriter full;
  for (int i = 0; i < 65536; ++i) full.AddEntry(8, 0, "E" + std::to_string(i));
  constexpr int64_t kLimit = int64_t{1} << 28;
  const std::string usage = "Usage: gobpack create";
  for (const Case& c : std::vector<Case>{
           {"missing FILE",
            nothing,
            {"create", "A.GOB", "B.DAT", "NONE.DAT"},
            1,
            "gobpack: NONE.DAT: no such file"},
           {"missing FILE to add",
            nothing,
            {"add", "A.GOB", "NONE.DAT"},
            1,
            "gobpack: NONE.DAT: no such file"},
           {"directory as FILE",
            makeDir("SUB"),
            {"add", "A.GOB", "SUB"},
            1,
            "gobpack: SUB: is a directory"},
           {"pipe as FILE",
            [](const std::string& dir) { ::mkfifo((dir + "/PIPE").c_str(), 0644); },
            {"create", "A.GOB", "PIPE"},
            1,
            "gobpack: PIPE: not a regular file"},
           {"bad name",
            nothing,
            {"create", "A.GOB", "B.DAT", "TOOLONGNAME.DAT"},
            1,
            "TOOLONGNAME.DAT: the entry name 'TOOLONGNAME.DAT' is not of the DOS form"},
           {"archive is not a GOB",
            archive(notGob),
            {"add", "A.GOB", "B.DAT"},
            1,
            "gobpack: A.GOB: not a GOB archive"},
           {"list of a non-GOB",
            archive(notGob),
            {"list", "A.GOB"},
            1,
            "gobpack: A.GOB: not a GOB archive"},
           {"extract from a non-GOB",
            archive(notGob),
            {"extract", "A.GOB"},
            1,
            "gobpack: A.GOB: not a GOB archive"},
           {"remove from a non-GOB",
            archive(notGob),
            {"remove", "A.GOB", "A.DAT"},
            1,
            "gobpack: A.GOB: not a GOB archive"},
           {"directory outside the file",
            archive(outside.Bytes()),
            {"add", "A.GOB", "B.DAT"},
            1,
            "gobpack: A.GOB: the directory lies outside the file"},
           {"archive missing", nothing, {"list", "NONE.GOB"}, 1, "gobpack: NONE.GOB: no such file"},
           {"archive is a pipe",
            [](const std::string& dir) { ::mkfifo((dir + "/P.GOB").c_str(), 0644); },
            {"extract", "P.GOB"},
            1,
            "gobpack: P.GOB: not a regular file"},
           {"archive missing for add",
            nothing,
            {"add", "NONE.GOB", "B.DAT"},
            1,
            "gobpack: NONE.GOB: no such file"},
           {"archive is a directory",
            makeDir("D.GOB"),
            {"create", "D.GOB", "B.DAT"},
            1,
            "gobpack: D.GOB: is a directory"},
           {"remove of a missing name",
            nothing,
            {"remove", "A.GOB", "A.DAT", "NONE.DAT"},
            1,
            "gobpack: NONE.DAT: no such entry in A.GOB"},
           {"extract of a missing name",
            nothing,
            {"extract", "A.GOB", "A.DAT", "NONE.DAT"},
            1,
            "gobpack: NONE.DAT: no such entry in A.GOB"},
           {"extract of an entry past the end",
            archive(pastEnd.Bytes()),
            {"extract", "A.GOB"},
            1,
            "gobpack: A.GOB: entry LONG.DAT runs past the end of the archive"},
           {"extract of a negative size",
            archive(negative.Bytes()),
            {"extract", "A.GOB"},
            1,
            "gobpack: A.GOB: entry NEG.DAT has a negative size"},
           {"add keeping an entry past the end",
            archive(pastEnd.Bytes()),
            {"add", "A.GOB", "B.DAT"},
            1,
            "gobpack: A.GOB: entry LONG.DAT runs past the end of the archive"},
           {"create with the archive as a FILE",
            nothing,
            {"create", "A.GOB", "B.DAT", "A.GOB"},
            1,
            "gobpack: A.GOB: is the archive A.GOB itself"},
           {"add of the archive by another spelling",
            nothing,
            {"add", "A.GOB", "./a.gob"},
            1,
            "gobpack: ./a.gob: is the archive A.GOB itself"},
           {"add of a link to the archive",
            [](const std::string& dir) { fs::create_symlink("A.GOB", dir + "/L.DAT"); },
            {"add", "A.GOB", "L.DAT"},
            1,
            "gobpack: L.DAT: is the archive A.GOB itself"},
           {"create from a hard link of the archive",
            [](const std::string& dir) { fs::create_hard_link(dir + "/A.GOB", dir + "/H.DAT"); },
            {"create", "A.GOB", "H.DAT"},
            1,
            "gobpack: H.DAT: is the archive A.GOB itself"},
           {"extract over the archive",
            archive(GameArchive({{"A.GOB", Pattern(10, 1)}})),
            {"extract", "A.GOB", "--force"},
            1,
            "gobpack: A.GOB: is the archive A.GOB itself"},
           {"extract over the archive through -C",
            [](const std::string& dir) {
              fs::create_directory(dir + "/D");
              WriteBytes(dir + "/D/A.GOB", GameArchive({{"A.GOB", Pattern(10, 1)}}));
            },
            {"extract", "D/A.GOB", "-C", "D", "--force"},
            1,
            "gobpack: D/A.GOB: is the archive D/A.GOB itself"},
           {"--long for extract",
            nothing,
            {"extract", "A.GOB", "--long"},
            2,
            "gobpack: unknown option '--long' for extract"},
           {"extract onto a directory",
            makeDir("A.DAT"),
            {"extract", "A.GOB", "--force"},
            1,
            "gobpack: A.DAT: is a directory"},
           {"-C onto a file",
            nothing,
            {"extract", "A.GOB", "-C", "B.DAT"},
            1,
            "gobpack: B.DAT: not a directory"},
           {"data past 2^28",
            sparseFile(kLimit - 8 - 10 + 1),
            {"add", "A.GOB", sparse},
            1,
            "gobpack: A.GOB: cannot hold the entries: the data would pass offset 268435456"},
           {"65537 entries",
            archive(full.Bytes()),
            {"add", "A.GOB", "B.DAT"},
            1,
            "gobpack: A.GOB: cannot hold the entries: 65537 entries, more than the 65536"},
           {"no command", nothing, {}, 2, "gobpack: no command\n" + usage},
           {"unknown command",
            nothing,
            {"pack", "A.GOB"},
            2,
            "gobpack: unknown command 'pack'\n" + usage},
           {"create without FILE",
            nothing,
            {"create", "A.GOB"},
            2,
            "gobpack: create needs at least one FILE\n" + usage},
           {"add without FILE",
            nothing,
            {"add", "A.GOB"},
            2,
            "gobpack: add needs at least one FILE"},
           {"remove without NAME",
            nothing,
            {"remove", "A.GOB"},
            2,
            "gobpack: remove needs at least one NAME"},
           {"list with a name",
            nothing,
            {"list", "A.GOB", "A.DAT"},
            2,
            "gobpack: list takes only the archive"},
           {"no archive", nothing, {"extract"}, 2, "gobpack: extract needs an archive"},
           {"unknown option",
            nothing,
            {"extract", "A.GOB", "-x"},
            2,
            "gobpack: unknown option '-x' for extract"},
           {"-C for create",
            nothing,
            {"create", "A.GOB", "-C", "D", "B.DAT"},
            2,
            "gobpack: unknown option '-C' for create"},
           {"-C without a directory",
            nothing,
            {"extract", "A.GOB", "-C"},
            2,
            "gobpack: -C needs a directory"},
       }) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    WriteBytes(dir / "A.GOB", GameArchive({{"A.DAT", Pattern(10, 1)}}));
    WriteBytes(dir / "B.DAT", Pattern(3, 2));
    c.prepare(dir.path());
    const Bytes before = ReadBytes(dir / "A.GOB");
    const std::set<std::string> names = Names(dir.path());
    RunResult r = Gob(dir.path(), c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadBytes(dir / "A.GOB"), before);
    EXPECT_EQ(Names(dir.path()), names);
  }
}

// The program as the shell sees it: --help and --version, and each exit status.
TEST_F(Gobpack, UsageAndStatusesOfTheProgram) {
  auto program = [this](std::vector<std::string> args) {
    return RunProgram("gobpack", {.args = std::move(args), .cwd = dir.path()});
  };
  RunResult h = program({"--help"});
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.out.rfind("Usage: gobpack create  ARCHIVE FILE...\n", 0), 0u) << h.out;
  RunResult v = program({"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out.rfind("gobpack (dfkit) ", 0), 0u) << v.out;

  GobWriter gob;
  gob.AddFile("A.DAT", Pattern(10, 1));
  gob.AddFile("NUL", Pattern(10, 2));
  Put("A.GOB", gob.Bytes());
  RunResult r = program({"list", "A.GOB"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "A.DAT\nNUL\n");
  r = program({"extract", "A.GOB", "-C", "out"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "out/A.DAT\n");
  EXPECT_EQ(r.err, "gobpack: A.GOB: entry 'NUL' skipped: the name is a DOS device name\n");
  r = program({"create", "A.GOB", "NONE.DAT"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "gobpack: NONE.DAT: no such file\n");
  r = program({"pack"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.starts_with("gobpack: unknown command 'pack'\nUsage: gobpack")) << r.err;
}

}  // namespace
