// Ctrl-C on the terminal of every interactive program: the program ends by the
// interrupt, the terminal gets back its modes, and no output file is left half made.
// quilp and dorven run on the headless display and are interrupted while they show
// their first picture.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <set>
#include <string>
#include <thread>

#include "support/fault_fixtures.h"
#include "support/pty_session.h"
#include "support/run_program.h"
#include "support/sprite_fixtures.h"
#include "tools/samples/pac_writer.h"
#include "tools/samples/wax_writer.h"

namespace {

using testing_support::PtySession;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

// The capture directory of a graphics program whose log is a FIFO that nobody reads:
// the program stops at its first capture, once the picture is written, for as long as
// the test likes.
std::string HoldingCaptureDir(const ScratchDir& dir) {
  const std::string cap = dir / "cap";
  ::mkdir(cap.c_str(), 0755);
  ::mkfifo((cap + "/log.txt").c_str(), 0644);
  return cap;
}

// True once the first capture is written, within five seconds.
bool WaitForFirstCapture(const std::string& cap) {
  for (int i = 0; i < 500; ++i) {
    if (testing_support::FileExistsOnHost(cap + "/000001.png")) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void ExpectInterrupted(PtySession& tty, unsigned before) {
  tty.Send("\x03");
  EXPECT_EQ(tty.Wait(), 128 + SIGINT);
  EXPECT_EQ(tty.LocalModes(), before);
}

TEST(Interrupt, TarnwickInItsKeyWaitRestoresTheTerminalAndLeavesNoNewWax) {
  ScratchDir dir;
  const auto job = testing_support::MakeRebuildJob(2, 8);
  PutRebuildJob(dir.path(), job, "OLD.WAX");
  PtySession tty("tarnwick", {}, dir.path());
  unsigned before = tty.LocalModes();
  ASSERT_TRUE(tty.WaitFor("duplicating?"));
  tty.Send("OLD.WAX\nNEW.WAX\nF1.FME\n");
  ASSERT_TRUE(tty.WaitFor("Press a key to begin transfer..."));
  tty.Drain(100);
  EXPECT_EQ(tty.LocalModes() & ICANON, 0u) << "raw mode during the key wait";
  ExpectInterrupted(tty, before);
  EXPECT_EQ(testing_support::Entries(dir), (std::set<std::string>{"OLD.WAX", "F1.FME", "F2.FME"}));
}

TEST(Interrupt, KestrumInItsQuestionRestoresTheTerminalAndLeavesNoFme) {
  ScratchDir dir;
  const auto job = testing_support::MakeRebuildJob(2, 8);
  WriteBytes(dir / "S.WAX", job.wax);
  PtySession tty("kestrum", {}, dir.path());
  unsigned before = tty.LocalModes();
  ASSERT_TRUE(tty.WaitFor("load?"));
  tty.Send("S.WAX\n");
  ASSERT_TRUE(tty.WaitFor("FME number 1 to be called?"));
  tty.Drain(100);
  ExpectInterrupted(tty, before);
  EXPECT_EQ(testing_support::Entries(dir), std::set<std::string>{"S.WAX"});
}

TEST(Interrupt, QuilpRestoresTheTerminal) {
  ScratchDir dir;
  WriteBytes(dir / "BEMYPAL.PAL", samples::SamplePalette());
  WriteBytes(dir / "S.WAX", samples::GenerateGameWax(1, 1, 16).bytes);
  const std::string cap = HoldingCaptureDir(dir);
  PtySession tty("quilp", {"S.WAX"}, dir.path(), {"DFKIT_VIDEO=headless", "DFKIT_CAPTURE=" + cap});
  unsigned before = tty.LocalModes();
  ASSERT_TRUE(WaitForFirstCapture(cap)) << tty.Output();
  tty.Drain(100);
  ExpectInterrupted(tty, before);
}

TEST(Interrupt, DorvenRestoresTheTerminal) {
  ScratchDir dir;
  WriteBytes(dir / "BEMYPAL.PAL", samples::SamplePalette());
  WriteBytes(dir / "1.PAC", samples::BuildPac(samples::GeneratePac(1, 2, 16)));
  const std::string cap = HoldingCaptureDir(dir);
  // No key is ever pressed: the keyboard answers "no key yet" throughout.
  PtySession tty("dorven", {}, dir.path(),
                 {"DFKIT_VIDEO=headless", "DFKIT_KEYS=+1000000000", "DFKIT_CAPTURE=" + cap});
  unsigned before = tty.LocalModes();
  ASSERT_TRUE(WaitForFirstCapture(cap)) << tty.Output();
  tty.Drain(100);
  ExpectInterrupted(tty, before);
}

}  // namespace
