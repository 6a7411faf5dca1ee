#include "host/core/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "support/fault_fixtures.h"
#include "support/in_child.h"
#include "support/run_program.h"
#include "support/sprite_fixtures.h"
#include "support/unnamed_files.h"

namespace {

using testing_support::ReadText;
using testing_support::ScratchDir;
using testing_support::WriteText;

mode_t KindOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & S_IFMT;
}

std::vector<std::string> EntriesOf(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The files this process holds open in dir that have no name there: the unnamed
// temporary files of ReplacingFile (the system shows them as "DIR/#INODE (deleted)").
int UnnamedFilesIn(const std::string& dir) {
  int n = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string to = std::filesystem::read_symlink(fd.path(), error).string();
    if (!error && to.rfind(dir + "/#", 0) == 0 && to.ends_with(" (deleted)")) ++n;
  }
  return n;
}

// Runs body here, where the file system makes unnamed temporary files, and again in a
// child process that cannot make them, as on a file system without them.
void BothKindsOfTemporaryFile(const std::function<void(bool unnamed)>& body) {
  {
    SCOPED_TRACE("unnamed temporary files");
    body(true);
  }
  auto r = testing_support::RunInChild({}, [&] {
    testing_support::RefuseUnnamedFiles();
    body(false);
    if (::testing::Test::HasFailure()) ::_exit(1);
  });
  EXPECT_EQ(r.status, 0) << "named temporary files:\n" << r.out << r.err;
}

// A child process that copies what arrives through a FIFO into a file.
class FifoReader {
 public:
  FifoReader(const std::string& fifo, const std::string& copy) : fifo_(fifo) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    int in = ::open(fifo.c_str(), O_RDONLY);
    int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char buf[256];
    ssize_t n;
    while ((n = ::read(in, buf, sizeof buf)) > 0)
      if (::write(out, buf, static_cast<size_t>(n)) != n) ::_exit(1);
    ::_exit(n == 0 ? 0 : 1);
  }
  ~FifoReader() { Finish(); }
  // The child's exit status. A reader still waiting for a writer is let go first, so
  // that a test whose writer never came does not hang.
  int Finish() {
    if (pid_ > 0) {
      int w = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
      if (w >= 0) ::close(w);
      int st = 0;
      ::waitpid(pid_, &st, 0);
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      pid_ = -1;
    }
    return status_;
  }

 private:
  std::string fifo_;
  pid_t pid_ = -1;
  int status_ = -1;
};

host::FileResult WriteWhole(const std::string& name, const std::string& text) {
  host::ReplacingFile out;
  host::FileResult r = out.Create(name);
  if (r) r = out.Write(text.data(), text.size());
  if (r) r = out.Commit();
  return r;
}

// A user's name that is a symbolic link: the file it leads to gets the bytes, the link
// stays a link, and the temporary file was made beside the file it leads to: unnamed, so
// that nothing new stands in the directory meanwhile, or under a temporary name.
TEST(ReplacingFile, FollowsALinkAndReplacesTheFileItLeadsTo) {
  BothKindsOfTemporaryFile([](bool unnamed) {
    ScratchDir dir;
    ::mkdir((dir / "links").c_str(), 0755);
    ::mkdir((dir / "files").c_str(), 0755);
    WriteText(dir / "files/real.wax", "old");
    ::chmod((dir / "files/real.wax").c_str(), 0640);
    struct Case {
      std::string link;
      std::string to;  // as stored in the link
    };
    for (const Case& c : std::vector<Case>{
             {"links/abs.wax", dir / "files/real.wax"},
             {"links/rel.wax", "../files/real.wax"},
             {"links/chain.wax", "abs.wax"},  // a link to a link
         }) {
      ASSERT_EQ(::symlink(c.to.c_str(), (dir / c.link).c_str()), 0);
      host::ReplacingFile out;
      ASSERT_TRUE(out.Create(dir / c.link)) << c.link;
      EXPECT_EQ(std::filesystem::canonical(out.TargetPath()),
                std::filesystem::canonical(dir / "files/real.wax"));
      auto during = EntriesOf(dir / "files");
      if (unnamed) {
        EXPECT_EQ(during, std::vector<std::string>{"real.wax"}) << c.link;
        EXPECT_EQ(UnnamedFilesIn(dir / "files"), 1) << c.link;
      } else {
        ASSERT_EQ(during.size(), 2u) << c.link;
        EXPECT_TRUE(testing_support::IsTemporaryOf(during[0], "real.wax")) << during[0];
      }
      ASSERT_TRUE(out.Write(c.link.data(), c.link.size()));
      ASSERT_TRUE(out.Commit()) << c.link;
      EXPECT_EQ(KindOf(dir / c.link), S_IFLNK) << c.link;
      EXPECT_EQ(ReadText(dir / "files/real.wax"), c.link);
      EXPECT_EQ(EntriesOf(dir / "files"), std::vector<std::string>{"real.wax"});
    }
    struct stat st {};
    ::stat((dir / "files/real.wax").c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);  // the replaced file keeps its mode
    EXPECT_EQ(UnnamedFilesIn(dir / "files"), 0);
  });
}

// A read-only file (no write bits: the DOS attribute, which holds for the superuser too)
// is refused under every name that leads to it, and left as it was.
TEST(ReplacingFile, RefusesAReadOnlyFileAndLeavesItAsItWas) {
  BothKindsOfTemporaryFile([](bool) {
    ScratchDir dir;
    WriteText(dir / "RO.WAX", "old");
    ::chmod((dir / "RO.WAX").c_str(), 0444);
    ASSERT_EQ(::symlink("RO.WAX", (dir / "link.wax").c_str()), 0);
    struct Case {
      std::string name;
      host::Existing existing;
    };
    for (const Case& c : std::vector<Case>{
             {"RO.WAX", host::Existing::kFollow},
             {"ro.wax", host::Existing::kFollow},  // the DOS lookup finds it
             {"link.wax", host::Existing::kFollow},
             {"RO.WAX", host::Existing::kReplace},
         }) {
      host::ReplacingFile out;
      host::FileResult r = c.existing == host::Existing::kFollow
                               ? out.Create(dir / c.name)
                               : out.CreateAtHostPath(dir / c.name, c.existing);
      EXPECT_EQ(r.error, host::RefusalError(host::FileRefusal::kReadOnly)) << c.name;
      EXPECT_EQ(r.error.message(), "the file is read-only");
      EXPECT_EQ(ReadText(dir / "RO.WAX"), "old");
      EXPECT_EQ(EntriesOf(dir.path()), (std::vector<std::string>{"RO.WAX", "link.wax"}));
    }
    // A link an archive's name finds is replaced itself: the file it leads to is not
    // written, so its mode does not matter.
    host::ReplacingFile out;
    ASSERT_TRUE(out.CreateAtHostPath(dir / "link.wax", host::Existing::kReplace));
    ASSERT_TRUE(out.Write("new", 3));
    ASSERT_TRUE(out.Commit(host::ReplacingFile::Flush::kNoFlush));
    EXPECT_EQ(KindOf(dir / "link.wax"), S_IFREG);
    EXPECT_EQ(ReadText(dir / "RO.WAX"), "old");
    struct stat st {};
    ::stat((dir / "RO.WAX").c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
  });
}

TEST(ReplacingFile, ADanglingLinkGetsItsFileCreated) {
  ScratchDir dir;
  ::mkdir((dir / "out").c_str(), 0755);
  ASSERT_EQ(::symlink("out/NEW.FME", (dir / "new.fme").c_str()), 0);
  ASSERT_TRUE(WriteWhole(dir / "new.fme", "cell"));
  EXPECT_EQ(KindOf(dir / "new.fme"), S_IFLNK);
  EXPECT_EQ(ReadText(dir / "out/NEW.FME"), "cell");
  EXPECT_EQ(EntriesOf(dir / "out"), std::vector<std::string>{"NEW.FME"});

  // A link into a directory that does not exist fails, and leaves nothing behind.
  ASSERT_EQ(::symlink("nosuch/x.fme", (dir / "lost.fme").c_str()), 0);
  host::FileResult r = WriteWhole(dir / "lost.fme", "x");
  EXPECT_EQ(r.error, std::errc::no_such_file_or_directory);
  EXPECT_EQ(KindOf(dir / "lost.fme"), S_IFLNK);

  // A link that leads round in a circle is refused with the system's reason.
  ASSERT_EQ(::symlink("loop.b", (dir / "loop.a").c_str()), 0);
  ASSERT_EQ(::symlink("loop.a", (dir / "loop.b").c_str()), 0);
  EXPECT_EQ(WriteWhole(dir / "loop.a", "x").error, std::errc::too_many_symbolic_link_levels);
}

// A FIFO is written in place, to the process that reads it; it stays a FIFO.
TEST(ReplacingFile, WritesIntoAFifoReadByAnotherProcess) {
  ScratchDir dir;
  const std::string fifo = dir / "pipe.lev";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string got = dir / "got.txt";
  FifoReader reader(fifo, got);
  host::ReplacingFile out;
  ASSERT_TRUE(out.Create(fifo));
  EXPECT_TRUE(out.InPlace());
  ASSERT_TRUE(out.Write("level ", 6));
  ASSERT_TRUE(out.Write("text", 4));
  ASSERT_TRUE(out.Commit());
  EXPECT_EQ(reader.Finish(), 0);
  EXPECT_EQ(ReadText(got), "level text");
  EXPECT_EQ(KindOf(fifo), S_IFIFO);
  EXPECT_EQ(EntriesOf(dir.path()), (std::vector<std::string>{"got.txt", "pipe.lev"}));
}

// A character device made for the test (the null device's numbers, in a scratch
// directory, never the system's own node) takes the bytes and stays a device.
TEST(ReplacingFile, WritesADeviceInPlace) {
  ScratchDir dir;
  const std::string device = dir / "null";
  ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0)
      << "making a device node needs the superuser, as the other fault tests do";
  ASSERT_TRUE(WriteWhole(device, "discarded"));
  EXPECT_EQ(KindOf(device), S_IFCHR);
  EXPECT_EQ(EntriesOf(dir.path()), std::vector<std::string>{"null"});
  // The same through a link to it.
  ASSERT_EQ(::symlink("null", (dir / "link").c_str()), 0);
  ASSERT_TRUE(WriteWhole(dir / "link", "discarded"));
  EXPECT_EQ(KindOf(device), S_IFCHR);
  EXPECT_EQ(KindOf(dir / "link"), S_IFLNK);
  // A no-replace commit never counts a device as a free name.
  host::ReplacingFile out;
  ASSERT_TRUE(out.Create(device));
  EXPECT_EQ(out.CommitNew().error, std::errc::file_exists);
}

TEST(ReplacingFile, RefusesADirectoryWithTheSystemsReason) {
  ScratchDir dir;
  ::mkdir((dir / "d").c_str(), 0755);
  ::symlink("d", (dir / "to-d").c_str());
  EXPECT_EQ(WriteWhole(dir / "d", "x").error, std::errc::is_a_directory);
  EXPECT_EQ(WriteWhole(dir / "to-d", "x").error, std::errc::is_a_directory);
  EXPECT_EQ(WriteWhole(dir / "nosuch/x", "x").error, std::errc::no_such_file_or_directory);
  EXPECT_EQ(WriteWhole("", "x").error, std::errc::no_such_file_or_directory);
}

// Names an archive brings replace what stands there, a link included, and never write
// through it.
TEST(ReplacingFile, AnArchivesNameReplacesALinkInsteadOfFollowingIt) {
  ScratchDir dir;
  WriteText(dir / "outside.txt", "keep");
  ASSERT_EQ(::symlink("outside.txt", (dir / "ENTRY.TXT").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir / "FIFO.TXT").c_str(), 0600), 0);
  for (const char* name : {"ENTRY.TXT", "FIFO.TXT"}) {
    host::ReplacingFile out;
    ASSERT_TRUE(out.CreateAtHostPath(dir / name, host::Existing::kReplace)) << name;
    EXPECT_FALSE(out.InPlace());
    ASSERT_TRUE(out.Write("entry", 5));
    ASSERT_TRUE(out.Commit(host::ReplacingFile::Flush::kNoFlush));
    EXPECT_EQ(KindOf(dir / name), S_IFREG) << name;
    EXPECT_EQ(ReadText(dir / name), "entry");
  }
  EXPECT_EQ(ReadText(dir / "outside.txt"), "keep");
}

// A name the caller saw free in its listing of the directory is not looked up again; when
// the listing was wrong (something came to stand there), the rules still hold, whether
// Create or Commit finds it: a directory or a read-only file is refused and stays, a
// file is replaced and keeps its mode, a link is replaced, never written through.
TEST(ReplacingFile, ANameSeenFreeKeepsTheRulesWhenSomethingStandsThere) {
  BothKindsOfTemporaryFile([](bool) {
    enum class Stands { kNothing, kFile, kReadOnlyFile, kDirectory, kLink };
    struct Case {
      Stands stands;
      bool commitNew;
      std::error_code error;
      std::string text;  // what the name holds after
      mode_t kind;
    };
    const std::error_code none;
    for (const Case& c : std::vector<Case>{
             {Stands::kNothing, false, none, "new", S_IFREG},
             {Stands::kNothing, true, none, "new", S_IFREG},
             {Stands::kFile, false, none, "new", S_IFREG},
             {Stands::kFile, true, std::make_error_code(std::errc::file_exists), "old", S_IFREG},
             {Stands::kReadOnlyFile, false, host::RefusalError(host::FileRefusal::kReadOnly), "old",
              S_IFREG},
             {Stands::kDirectory, false, std::make_error_code(std::errc::is_a_directory), "",
              S_IFDIR},
             {Stands::kLink, false, none, "new", S_IFREG},
         }) {
      SCOPED_TRACE(static_cast<int>(c.stands) * 2 + c.commitNew);
      ScratchDir dir;
      const std::string name = dir / "ENTRY.DAT";
      WriteText(dir / "outside.txt", "keep");
      switch (c.stands) {
        case Stands::kNothing:
          break;
        case Stands::kFile:
        case Stands::kReadOnlyFile:
          WriteText(name, "old");
          ::chmod(name.c_str(), c.stands == Stands::kFile ? 0640 : 0444);
          break;
        case Stands::kDirectory:
          ::mkdir(name.c_str(), 0755);
          break;
        case Stands::kLink:
          ::symlink("outside.txt", name.c_str());
          break;
      }
      const std::vector<std::string> before = EntriesOf(dir.path());
      host::ReplacingFile out;
      host::FileResult r = out.CreateAtFreeHostPath(name);
      if (r) r = out.Write("new", 3);
      if (r)
        r = c.commitNew ? out.CommitNew(host::ReplacingFile::Flush::kNoFlush)
                        : out.Commit(host::ReplacingFile::Flush::kNoFlush);
      EXPECT_EQ(r.error, c.error) << r.error.message();
      EXPECT_EQ(KindOf(name), c.kind);
      if (c.kind == S_IFREG) {
        EXPECT_EQ(ReadText(name), c.text);
      }
      EXPECT_EQ(ReadText(dir / "outside.txt"), "keep");
      if (c.stands == Stands::kFile || c.stands == Stands::kReadOnlyFile) {
        struct stat st {};
        ::stat(name.c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, c.stands == Stands::kFile ? 0640u : 0444u);
      }
      std::vector<std::string> after = before;
      if (c.stands == Stands::kNothing) after = {"ENTRY.DAT", "outside.txt"};
      EXPECT_EQ(EntriesOf(dir.path()), after);
      EXPECT_EQ(UnnamedFilesIn(dir.path()), 0);
    }
  });
}

TEST(ReplacingFile, CommitNewNeverReplacesAFile) {
  BothKindsOfTemporaryFile([](bool) {
    ScratchDir dir;
    host::ReplacingFile first;
    ASSERT_TRUE(first.Create(dir / "SHOT.PNG"));
    ASSERT_TRUE(first.Write("one", 3));
    // Another file takes the name while the first is being written.
    WriteText(dir / "SHOT.PNG", "other");
    EXPECT_EQ(first.CommitNew().error, std::errc::file_exists);
    EXPECT_EQ(ReadText(dir / "SHOT.PNG"), "other");
    EXPECT_EQ(EntriesOf(dir.path()), std::vector<std::string>{"SHOT.PNG"});

    host::ReplacingFile second;
    ASSERT_TRUE(second.Create(dir / "NEXT.PNG"));
    ASSERT_TRUE(second.Write("two", 3));
    ASSERT_TRUE(second.CommitNew());
    EXPECT_EQ(ReadText(dir / "NEXT.PNG"), "two");
    EXPECT_EQ(EntriesOf(dir.path()), (std::vector<std::string>{"NEXT.PNG", "SHOT.PNG"}));
  });
}

// Every pending named temporary file has a place in the list that a signal empties;
// when the list is full, creating one more fails with a reason instead of going
// unlisted. Unnamed ones need no place: nothing would be left of them.
TEST(ReplacingFile, OneNamedTemporaryFileTooManyFailsLoudly) {
  BothKindsOfTemporaryFile([](bool unnamed) {
    ScratchDir dir;
    std::vector<std::unique_ptr<host::ReplacingFile>> open;
    host::FileResult r;
    for (int i = 0; i < 100 && r; ++i) {
      open.push_back(std::make_unique<host::ReplacingFile>());
      r = open.back()->Create(dir / ("f" + std::to_string(i)));
    }
    if (unnamed) {
      EXPECT_TRUE(r) << r.error.message();
      EXPECT_TRUE(EntriesOf(dir.path()).empty());
      EXPECT_EQ(UnnamedFilesIn(dir.path()), 100);
    } else {
      EXPECT_EQ(r.error, std::errc::too_many_files_open);
      EXPECT_GE(open.size(), 9u);
      EXPECT_EQ(EntriesOf(dir.path()).size(), open.size() - 1);  // none left for the refused one
    }
    open.clear();
    EXPECT_TRUE(EntriesOf(dir.path()).empty());
    EXPECT_TRUE(WriteWhole(dir / "again", "x"));  // the places are free again
  });
}

// A writer that fills in a field after the bytes behind it (a directory offset, a
// count) writes it at its place; the file still appears only on Commit.
TEST(ReplacingFile, WritesAtAPlaceInsideWhatIsWritten) {
  ScratchDir dir;
  host::ReplacingFile out;
  ASSERT_TRUE(out.Create(dir / "A.GOB"));
  ASSERT_TRUE(out.Write("GOB\n....rest", 12));
  ASSERT_TRUE(out.WriteAt(4, "1234", 4));
  ASSERT_TRUE(out.Write("!", 1));  // goes on at the end, not behind the field
  EXPECT_EQ(out.WriteAt(-1, "x", 1).error, std::errc::invalid_argument);
  EXPECT_FALSE(testing_support::FileExistsOnHost(dir / "A.GOB"));
  ASSERT_TRUE(out.Commit());
  EXPECT_EQ(ReadText(dir / "A.GOB"), "GOB\n1234rest!");
}

TEST(ReplacingFile, AWriteFailureGivesTheSystemsReason) {
  ScratchDir dir;
  // A full device: writes to it fail with "No space left on device".
  const std::string full = dir / "full";
  ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  host::ReplacingFile out;
  ASSERT_TRUE(out.Create(full));
  host::FileResult r = out.Write("x", 1);
  EXPECT_EQ(r.error, std::errc::no_space_on_device);
  EXPECT_EQ(r.error.message(), "No space left on device");
  host::ReplacingFile closed;
  EXPECT_EQ(closed.Write("x", 1).error, std::errc::bad_file_descriptor);
  EXPECT_EQ(closed.Commit().error, std::errc::bad_file_descriptor);
}

// kestrum writes each FME through the one rule: the link's file, the FIFO's reader and
// the dangling link's new file get the cells, and every name stays what it was.
TEST(ReplacingFile, AProgramWritesThroughLinksAndIntoAFifo) {
  ScratchDir dir;
  testing_support::ThreeFrameWax f = testing_support::MakeThreeFrameWax();
  testing_support::WriteBytes(dir / "S.WAX", f.bytes);
  ::mkdir((dir / "out").c_str(), 0755);
  WriteText(dir / "out/ONE.FME", "old");
  ::symlink("out/ONE.FME", (dir / "one.fme").c_str());
  ::symlink("out/THREE.FME", (dir / "three.fme").c_str());
  ASSERT_EQ(::mkfifo((dir / "two.fme").c_str(), 0600), 0);
  FifoReader reader(dir / "two.fme", dir / "got.fme");
  auto r = testing_support::RunProgram(
      "kestrum", {.input = "S.WAX\none.fme\ntwo.fme\nthree.fme\n", .cwd = dir.path()});
  EXPECT_EQ(reader.Finish(), 0);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(KindOf(dir / "one.fme"), S_IFLNK);
  EXPECT_EQ(KindOf(dir / "two.fme"), S_IFIFO);
  EXPECT_EQ(KindOf(dir / "three.fme"), S_IFLNK);
  auto one = testing_support::ReadBytes(dir / "out/ONE.FME");
  EXPECT_EQ(one.size(), 256u);  // frame 1's uncompressed cell behind its 32-byte header
  EXPECT_EQ(testing_support::ReadBytes(dir / "got.fme").size(), 356u);
  EXPECT_EQ(testing_support::ReadBytes(dir / "out/THREE.FME"), one);  // frame 3 shares it
  EXPECT_EQ(EntriesOf(dir / "out"), (std::vector<std::string>{"ONE.FME", "THREE.FME"}));
}

}  // namespace
