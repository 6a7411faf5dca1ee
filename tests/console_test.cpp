// Answers typed at a terminal: the whole line, trimmed, with line editing; piped
// answers stay words.
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "host/core/terminal.h"
#include "support/pty_session.h"
#include "support/run_program.h"
#include "support/sprite_fixtures.h"

namespace {

using testing_support::PtySession;
using testing_support::ReadBytes;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

const std::string kLeft = "\x1b[D";
const std::string kUp = "\x1b[A";

// Waits until the line editor has the terminal (canonical mode off). Keys typed before
// would meet the terminal's own line discipline, which takes the rub-out key itself.
bool EditorReads(const PtySession& tty) {
  for (int i = 0; i < 500; ++i) {
    if ((tty.LocalModes() & ICANON) == 0) return true;
    ::usleep(10000);
  }
  return false;
}

// A sprite in a directory whose names hold blanks.
struct SpriteWithBlanks {
  SpriteWithBlanks() {
    ::mkdir((dir / "my mods").c_str(), 0755);
    WriteBytes(dir / "my mods/boss k.wax", wax.bytes);
  }
  ScratchDir dir;
  testing_support::ThreeFrameWax wax = testing_support::MakeThreeFrameWax();
};

TEST(ConsoleAnswers, ATypedLineIsOneNameBlanksAndAll) {
  struct Case {
    std::string what, typed;
  };
  for (const Case& c : std::vector<Case>{
           {"blanks inside", "my mods/boss k.wax\n"},
           {"blanks around", "  \t my mods/boss k.wax \t \n"},
           {"blank lines first", "\n   \nmy mods/boss k.wax\n"},
           {"Tab completion", "my m\tbo\t\n"},
           {"Tab completion from home", "~/my m\tbo\t\n"},
           {"moved and edited", "my mods/boss.wax" + kLeft + kLeft + kLeft + kLeft + " k\n"},
       }) {
    SpriteWithBlanks s;
    PtySession tty("waxdump", {}, s.dir.path(), {"HOME=" + s.dir.path()});
    ASSERT_TRUE(tty.WaitFor("What WAX do you want to load?")) << c.what;
    ASSERT_TRUE(EditorReads(tty)) << c.what;
    tty.Send(c.typed);
    EXPECT_TRUE(tty.WaitFor("Press a key to continue to Wax")) << c.what << "\n" << tty.Output();
  }
}

// Letters beyond ASCII typed at the editor are kept, byte for byte as piped answers
// keep them, under a UTF-8 locale and under the C locale (whose terminal is taken to
// send UTF-8); the cursor steps over such a letter as one.
TEST(ConsoleAnswers, LettersBeyondAsciiAreKept) {
  const std::vector<std::string> utf8 = {"LC_ALL=C.UTF-8"};
  const std::vector<std::string> plainC = {"LC_ALL=", "LC_CTYPE=", "LANG="};
  struct Case {
    std::string what;
    std::vector<std::string> env;
    std::string typed;
  };
  for (const Case& c : std::vector<Case>{
           {"UTF-8 locale", utf8, "my mods/B\xc3\x96SS \xe2\x82\xac.wax\n"},
           {"C locale", plainC, "my mods/B\xc3\x96SS \xe2\x82\xac.wax\n"},
           {"edited behind the letters", utf8,
            "my mods/B\xc3\x96S \xe2\x82\xac.wax" + kLeft + kLeft + kLeft + kLeft + kLeft + kLeft +
                "S\n"},
       }) {
    ScratchDir dir;
    ::mkdir((dir / "my mods").c_str(), 0755);
    WriteBytes(dir / "my mods/B\xc3\x96SS \xe2\x82\xac.wax",
               testing_support::MakeThreeFrameWax().bytes);
    std::vector<std::string> env = c.env;
    env.push_back("HOME=" + dir.path());
    PtySession tty("waxdump", {}, dir.path(), env);
    ASSERT_TRUE(tty.WaitFor("What WAX do you want to load?")) << c.what;
    ASSERT_TRUE(EditorReads(tty)) << c.what;
    tty.Send(c.typed);
    EXPECT_TRUE(tty.WaitFor("Press a key to continue to Wax")) << c.what << "\n" << tty.Output();
  }
}

// kestrum's questions on a terminal: the line editor's history brings back the last
// answer to be edited, and "~" is the home directory.
TEST(ConsoleAnswers, HistoryAndTheHomeDirectory) {
  SpriteWithBlanks s;
  ::mkdir((s.dir / "home").c_str(), 0755);
  PtySession tty("kestrum", {}, s.dir.path(), {"HOME=" + s.dir / "home"});
  ASSERT_TRUE(tty.WaitFor("load?"));
  tty.Send("my mods/boss k.wax\n");
  ASSERT_TRUE(tty.WaitFor("FME number 1 to be called?"));
  tty.Send("my mods/one.fme\n");
  ASSERT_TRUE(tty.WaitFor("FME number 2 to be called?"));
  ASSERT_TRUE(EditorReads(tty));
  // The answer before, its cursor moved before ".fme", "one" rubbed out, "two" typed.
  tty.Send(kUp + kLeft + kLeft + kLeft + kLeft + "\x7f\x7f\x7f" + "two\n");
  ASSERT_TRUE(tty.WaitFor("FME number 3 to be called?"));
  tty.Send("~/three.fme\n");
  EXPECT_EQ(tty.Wait(), 0) << tty.Output();
  EXPECT_EQ(ReadBytes(s.dir / "my mods/one.fme").size(), 256u);
  EXPECT_EQ(ReadBytes(s.dir / "my mods/two.fme").size(), 356u);
  EXPECT_EQ(ReadBytes(s.dir / "home/three.fme"), ReadBytes(s.dir / "my mods/one.fme"));
}

TEST(ConsoleAnswers, ALeadingTildeIsAHomeDirectory) {
  ::setenv("HOME", "/home/ana", 1);
  const struct passwd* root = ::getpwnam("root");
  ASSERT_NE(root, nullptr);
  struct Case {
    std::string typed, name;
  };
  for (const Case& c : std::vector<Case>{
           {"~", "/home/ana"},
           {"~/my mods/k.wax", "/home/ana/my mods/k.wax"},
           {"~root/k.wax", std::string(root->pw_dir) + "/k.wax"},
           {"~nosuch-user-of-dfkit/k.wax", "~nosuch-user-of-dfkit/k.wax"},
           {"mods/~/k.wax", "mods/~/k.wax"},
           {"", ""},
       })
    EXPECT_EQ(host::terminal::ExpandHome(c.typed), c.name) << c.typed;
}

// Piped answers are words, as scripts give them: several on one line, no "~".
TEST(ConsoleAnswers, PipedAnswersStayWords) {
  SpriteWithBlanks s;
  WriteBytes(s.dir / "s.wax", s.wax.bytes);
  auto r = testing_support::RunProgram(
      "kestrum", {.input = " s.wax a.fme\n\tb.fme  ~c.fme\n", .cwd = s.dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadBytes(s.dir / "a.fme").size(), 256u);
  EXPECT_EQ(ReadBytes(s.dir / "b.fme").size(), 356u);
  EXPECT_EQ(ReadBytes(s.dir / "~c.fme").size(), 256u);
}

}  // namespace
