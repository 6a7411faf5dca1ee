// The writers when their output cannot be written whole: under a file-size limit, and
// on a small file system that is full. Each must end with a message and a non-zero
// status and leave the file it would have replaced as it was, with no temporary file.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/fault_fixtures.h"
#include "support/mission_fixtures.h"
#include "support/run_program.h"
#include "support/sprite_fixtures.h"
#include "tools/samples/gob_writer.h"
#include "tools/samples/wad_writer.h"

namespace {

using testing_support::ReadBytes;
using testing_support::RunOptions;
using testing_support::RunProgram;
using testing_support::ScratchDir;
using testing_support::WriteBytes;
using Bytes = std::vector<uint8_t>;

// Stands for an output from an earlier run. It is short and unlike anything the writers produce,
// so even a partly written replacement is told apart from it.
const Bytes kEarlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r', '\r', '\n'};

// Every output here is well over 4 kB (one page).
struct WriterCase {
  const char* what;
  const char* program;
  std::function<void(const std::string& dir)> prepare;  // inputs, and the target with kEarlier
  RunOptions options;
  const char* target;
  std::set<std::string> inputs;  // the other files of the directory
  const char* message;           // on standard output or error
};

std::vector<WriterCase> Cases() {
  static const auto job = testing_support::MakeRebuildJob(4, 80);
  static const Bytes wad = [] {
    samples::WadWriter w;
    w.AddMap(samples::GridMap(12, 12));
    return w.Bytes();
  }();
  static const Bytes gob = [] {
    samples::GobWriter g;
    g.AddFile("BIG.BIN", testing_support::Pattern(20000, 3));
    return g.Bytes();
  }();
  std::set<std::string> jobFiles = {"OLD.WAX", "F1.FME", "F2.FME", "F3.FME", "F4.FME"};
  return {
      {"tarnwick, new WAX",
       "tarnwick",
       [](const std::string& dir) {
         PutRebuildJob(dir, job, "OLD.WAX");
         WriteBytes(dir + "/NEW.WAX", kEarlier);
       },
       {.input = RebuildAnswers(job, "OLD.WAX", "NEW.WAX")},
       "NEW.WAX",
       jobFiles,
       "tarnwick: cannot write NEW.WAX: "},
      {"tarnwick, in place",
       "tarnwick",
       [](const std::string& dir) { PutRebuildJob(dir, job, "OLD.WAX"); },
       {.input = RebuildAnswers(job, "OLD.WAX", "OLD.WAX")},
       "OLD.WAX",
       {"F1.FME", "F2.FME", "F3.FME", "F4.FME"},
       "tarnwick: cannot write OLD.WAX: "},
      {"kestrum",
       "kestrum",
       [](const std::string& dir) {
         WriteBytes(dir + "/S.WAX", job.wax);
         WriteBytes(dir + "/A.FME", kEarlier);
       },
       {.input = "S.WAX A.FME B.FME C.FME D.FME"},
       "A.FME",
       {"S.WAX"},
       "kestrum: cannot write FME number 1: A.FME: "},
      {"gorvex",
       "gorvex",
       [](const std::string& dir) {
         WriteBytes(dir + "/grid.wad", wad);
         WriteBytes(dir + "/secbase.lev", kEarlier);
       },
       {.args = {"grid.wad", "MAP01"}},
       "secbase.lev",
       {"grid.wad"},
       "Some disturbance in the Force with the code 101\nsecbase.lev: "},
      {"goblist",
       "goblist",
       [](const std::string& dir) {
         ::mkdir((dir + "/in").c_str(), 0755);
         WriteBytes(dir + "/in/A.GOB", gob);
         WriteBytes(dir + "/BIG.BIN", kEarlier);
       },
       {.args = {"in/A.GOB"}},
       "BIG.BIN",
       {"in"},
       "Error: Can't write GOB entry"},
      {"gobpack, add",
       "gobpack",
       [](const std::string& dir) {
         samples::GobWriter g;
         g.AddFile("SMALL.TXT", kEarlier);
         WriteBytes(dir + "/A.GOB", g.Bytes());
         WriteBytes(dir + "/BIG.BIN", testing_support::Pattern(20000, 4));
       },
       {.args = {"add", "A.GOB", "BIG.BIN"}},
       "A.GOB",
       {"BIG.BIN"},
       "gobpack: cannot write A.GOB: "},
      {"gobpack, extract",
       "gobpack",
       [](const std::string& dir) {
         ::mkdir((dir + "/in").c_str(), 0755);
         WriteBytes(dir + "/in/A.GOB", gob);
         WriteBytes(dir + "/BIG.BIN", kEarlier);
       },
       {.args = {"extract", "in/A.GOB", "--force"}},
       "BIG.BIN",
       {"in"},
       "gobpack: cannot write BIG.BIN: "},
      {"wadlevel",
       "wadlevel",
       [](const std::string& dir) {
         WriteBytes(dir + "/map.wad", testing_support::MissionWad(testing_support::MissionMap()));
         WriteBytes(dir + "/L.PAL", testing_support::MissionPalette());
         WriteBytes(dir + "/OUT.GOB", kEarlier);
       },
       {.args = {"map.wad", "MAP01", "--palette", "L.PAL", "-o", "OUT.GOB"}},
       "OUT.GOB",
       {"map.wad", "L.PAL"},
       "wadlevel: cannot write OUT.GOB: "},
  };
}

// Checks the outcome shared by both tests: a failing status, the expected message and no
// unexpected names in dir. Whether the target kept its bytes is left to the caller, which read
// them before the run.
void ExpectCleanFailure(const WriterCase& c, const std::string& dir,
                        const testing_support::RunResult& r) {
  SCOPED_TRACE(c.what);
  EXPECT_NE(r.status, 0);
  // 128 plus the signal number is how a death by signal is commonly reported. SIGXFSZ is the one a
  // file-size limit raises, and by default it kills the process, so a writer has to ignore or
  // handle it to get as far as a message.
  for (int sig : {SIGXFSZ, SIGSEGV, SIGBUS, SIGABRT}) EXPECT_NE(r.status, 128 + sig);
  EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
  std::set<std::string> all = c.inputs;
  all.insert(c.target);
  std::set<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (all.count(e.path().filename().string()) == 0) left.insert(e.path().filename().string());
  EXPECT_EQ(left, std::set<std::string>{}) << "temporary files left";
}

TEST(DiskFaults, WritersUnderAFileSizeLimitFailCleanly) {
  for (const WriterCase& c : Cases()) {
    ScratchDir dir;
    c.prepare(dir.path());
    // Read after prepare, since for some cases the target is kEarlier and for others a whole WAX
    // or GOB.
    const Bytes before = ReadBytes(dir / c.target);
    RunOptions options = c.options;
    options.cwd = dir.path();
    // One page, less than any of the outputs but more than the message needs.
    options.fileSizeLimit = 4096;
    auto r = RunProgram(c.program, options);
    ExpectCleanFailure(c, dir.path(), r);
    EXPECT_EQ(ReadBytes(dir / c.target), before) << c.what;
  }
}

// A tmpfs of 256 kB with a single page left free once the inputs are in place.
class FullFileSystem {
 public:
  explicit FullFileSystem(const std::string& path) : path_(path) {
    ::mkdir(path.c_str(), 0755);
    // Mounting usually needs privileges the test may not have, so a failure is recorded instead of
    // asserted and the caller can skip. The error text is taken at once, before another call can
    // change errno.
    mounted_ = ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=256k") == 0;
    if (!mounted_) error_ = std::strerror(errno);
  }
  ~FullFileSystem() {
    // MNT_DETACH takes the mount out of the tree even if something still holds it open, so the
    // scratch directory around it can be removed.
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }
  // Fills the file system to the brim, then frees one page.
  void Fill() {
    std::FILE* f = std::fopen((path_ + "/filler").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Without buffering each fwrite goes straight to the file system, and the first short count
    // means that it is full. A buffer would accept data that fails later, and size would come out
    // too large.
    std::setvbuf(f, nullptr, _IONBF, 0);
    std::vector<char> page(4096, 'x');
    long size = 0;
    while (std::fwrite(page.data(), 1, page.size(), f) == page.size()) size += 4096;
    std::fclose(f);
    // Cuts off the last whole page counted and any partial one after it: 40 pages, or 163840
    // bytes, become 159744. The writers can thus start an output but not finish it.
    ASSERT_EQ(::truncate((path_ + "/filler").c_str(), size > 4096 ? size - 4096 : 0), 0);
  }

 private:
  std::string path_;
  std::string error_;
  bool mounted_ = false;
};

TEST(DiskFaults, WritersOnAFullFileSystemFailCleanly) {
  for (const WriterCase& c : Cases()) {
    ScratchDir scratch;
    // Declared after scratch and so destroyed before it: the file system is unmounted before the
    // directory holding it is deleted.
    FullFileSystem fs(scratch / "small");
    if (!fs.mounted()) GTEST_SKIP() << "no small file system could be mounted: " << fs.error();
    const std::string dir = scratch / "small";
    c.prepare(dir);
    // Comes after prepare, because the inputs would no longer fit on a full file system.
    fs.Fill();
    const Bytes before = ReadBytes(dir + "/" + c.target);
    RunOptions options = c.options;
    options.cwd = dir;
    auto r = RunProgram(c.program, options);
    ::unlink((dir + "/filler").c_str());
    // The filler has been deleted by now; it is not among the expected names and would be reported
    // as a temporary file.
    ExpectCleanFailure(c, dir, r);
    EXPECT_EQ(ReadBytes(dir + "/" + c.target), before) << c.what;
  }
}

}  // namespace
