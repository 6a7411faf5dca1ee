/*
 * Runs waxdump as a separate program on small generated sprite files and checks its text, exit
 * status and handling of the terminal. Each test writes its file into a scratch directory that is
 * also the working directory, and gives the file name on standard input. Piped runs compare the
 * output after the program has ended, while terminal sessions send keys and watch what appears
 * between them. Most tests share one sprite with a single chain from action to cell, so the order
 * of prompts is the same throughout.
 */
#include <gtest/gtest.h>
#include <termios.h>

#include <csignal>
#include <functional>

#include "host/core/byte_reader.h"

#include "support/pty_session.h"
#include "support/run_program.h"
#include "tools/samples/wax_writer.h"

namespace {

using samples::WaxWriter;
using testing_support::RunOptions;
using testing_support::RunProgram;
using testing_support::ScratchDir;

// The file together with the offsets of its four records, which the tests use to build the
// expected text and to cut or patch the file at a known place.
struct Fixture {
  std::vector<uint8_t> bytes;
  int32_t wax, seq, frame, cell;
};

// One action in slot 2 whose 32 view slots share one sequence; the sequence has one
// frame in slot 3; the cell header has aOffsets 24.
Fixture OneFrameWax() {
  // Records are added from the cell upwards, because each one stores the offset of the record
  // below it: frame to cell, sequence to frame, action to sequence, header to action.
  WaxWriter w;
  w.SetHeaderField(0, 5);
  w.SetHeaderField(1, 1);
  w.SetHeaderField(2, 1);
  w.SetHeaderField(3, 1);
  w.SetHeaderField(4, -3);
  Fixture f;
  // Width 2 and height 3 with compression 0 need the six body bytes given here. The 24 is printed
  // in hexadecimal, as 0x0018.
  f.cell = w.AddCellHeader({2, 3, 0, 0, 24, 0}, {1, 2, 3, 4, 5, 6});
  f.frame = w.AddFrame(f.cell, -1);
  std::array<int32_t, 32> frames{};
  // The other slots stay 0, which means empty, so the dump has to pass over slots 0 to 2 and name
  // slot 3.
  frames[3] = f.frame;
  f.seq = w.AddSeq(frames);
  std::array<int32_t, 32> seqs{};
  // Although all 32 slots point at the sequence, the expected dump shows it once, under slot 0.
  seqs.fill(f.seq);
  f.wax = w.AddWax(seqs, 10, 20, 30);
  w.SetAction(2, f.wax);
  f.bytes = w.Bytes();
  return f;
}

std::string N(int32_t v) { return std::to_string(v); }

TEST(Waxdump, BatchDumpIsExact) {
  ScratchDir dir;
  Fixture f = OneFrameWax();
  testing_support::WriteBytes(dir / "one.wax", f.bytes);
  // The blanks before the name and the newline after it are not part of the file name.
  auto r = RunProgram("waxdump", {.input = "  one.wax\n", .cwd = dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  // Without a terminal the prompts are still printed, but nothing waits for a key and no screen
  // clear is sent. The text ends right after the last field, with no newline.
  std::string expected =
      "What WAX do you want to load?\n"
      "\tWaxHeader:\nversion: 5\nnseqs: 1\nnframes: 1\nncells: 1\nxScale: -3\nyScale: 0\n"
      "extraLight: 0\npad4: 0"
      "\napWax [2]: " + N(f.wax) + "\n\nPress a key to continue to Wax 2..."
      "\tWax:\nworldWidth: 10\nworldHeight: 20\nframeRate: 30\nnFrames: 0\npad2: 0\npad3: 0\n"
      "pad4: 0"
      "\napSeq[0]: " + N(f.seq) + "\nPress a key to continue to Seq 0..."
      "\tSeq:\npad1: 0\npad2: 0\npad3: 0\npad4: 0"
      "\napFrame[3]: " + N(f.frame) + "\nPress a key to continue to Frame 3..."
      "\tFrame 3:\nxShift: -1\nyShift: 0\nflip: 0\npCell: " + N(f.cell) +
      "\nunitwidth: 0\nunitheight: 0\npad3: 0\npad4: 0\nPress a key to continue to Cell..."
      "\tCell:\nwidth: 2\nheight: 3\ncompression: 0\nsize: 0\naOffsets: 0x0018\npad1: 0";
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "");
}

// With no action slot filled there is nothing to continue to, so the dump stops after the header
// without a prompt.
TEST(Waxdump, FileWithoutActionsPrintsTheHeaderOnly) {
  ScratchDir dir;
  testing_support::WriteBytes(dir / "EMPTY.WAX", WaxWriter().Bytes());
  // The name is found without regard to case.
  auto r = RunProgram("waxdump", {.input = "empty.wax\n", .cwd = dir.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "What WAX do you want to load?\n\tWaxHeader:\nversion: 0\nnseqs: 0\nnframes: 0\n"
            "ncells: 0\nxScale: 0\nyScale: 0\nextraLight: 0\npad4: 0");
}

TEST(Waxdump, FailuresStopWithAMessage) {
  // Each case damages the bytes or the input, then names a piece of the error text and a heading
  // that must be missing. The missing heading shows that a record is checked before any of it is
  // printed.
  struct Case {
    const char* what;
    std::function<void(Fixture&)> damage;
    std::string input;
    const char* message;  // expected on standard error
    const char* notPrinted;
  };
  // The patched positions follow from the layout. Frame slot 3 lies 16 + 3 * 4 = 28 bytes into the
  // sequence, and 0xfffffff0 read as signed is -16. Action slot 2 lies at 32 + 2 * 4 = 40, and
  // 0x7fffff00 is 2147483392. The cell is cut after 10 bytes, inside its header.
  std::vector<Case> cases = {
      {"cell past the end", [](Fixture& f) { f.bytes.resize(f.cell + 10); }, "w.wax\n",
       "outside the file", "\tCell:"},
      {"negative frame offset",
       [](Fixture& f) { host::StoreU32(f.bytes.data() + f.seq + 16 + 12, 0xfffffff0u); },
       "w.wax\n", "Frame record at offset -16 lies outside", "\tFrame"},
      {"huge action offset", [](Fixture& f) { host::StoreU32(f.bytes.data() + 40, 0x7fffff00u); },
       "w.wax\n", "Wax record at offset 2147483392", "\tWax:"},
      {"short header", [](Fixture& f) { f.bytes.resize(100); }, "w.wax\n", "WaxHeader record",
       "\tWaxHeader:"},
      {"missing file", [](Fixture&) {}, "nosuch.wax\n", "cannot open nosuch.wax", "\tWaxHeader:"},
      {"end of input", [](Fixture&) {}, "   \n", "end of input", "\tWaxHeader:"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    // Built anew for each case, so that one case's damage does not carry over to the next.
    Fixture f = OneFrameWax();
    c.damage(f);
    testing_support::WriteBytes(dir / "w.wax", f.bytes);
    auto r = RunProgram("waxdump", {.input = c.input, .cwd = dir.path()});
    // The status is 1 even when earlier records were already printed before the bad one was met.
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(r.out.find(c.notPrinted), std::string::npos) << c.what;
  }
}

TEST(Waxdump, TerminalPausesAndClears) {
  ScratchDir dir;
  testing_support::WriteBytes(dir / "one.wax", OneFrameWax().bytes);
  testing_support::PtySession tty("waxdump", {}, dir.path());
  // The ANSI sequences that erase the screen and move the cursor to the top left.
  const std::string clear = "\x1b[2J\x1b[H";
  ASSERT_TRUE(tty.WaitFor("What WAX do you want to load?"));
  EXPECT_EQ(tty.Output().find(clear), 0u);
  tty.Send("one.wax\n");
  ASSERT_TRUE(tty.WaitFor("Press a key to continue to Wax 2..."));
  // The program waits: nothing of the action is printed before a key.
  tty.Drain(300);
  EXPECT_EQ(tty.Output().find("\tWax:"), std::string::npos);
  // The key arrives as three bytes, escape, [ and A. If just one were consumed, the other two
  // would answer the next prompts, which the check for Seq below would catch.
  tty.Send("\x1b[A");  // an arrow key counts as one key press
  ASSERT_TRUE(tty.WaitFor("\tWax:"));
  size_t wax = tty.Output().find("\tWax:");
  // The last clear before the heading must end exactly where the heading begins, with nothing
  // printed between them.
  EXPECT_EQ(tty.Output().rfind(clear, wax) + clear.size(), wax) << "cleared before the action";
  ASSERT_TRUE(tty.WaitFor("continue to Seq 0..."));
  tty.Drain(200);
  EXPECT_EQ(tty.Output().find("\tSeq:"), std::string::npos) << "the arrow key counted twice";
  for (const char* step : {"\tSeq:", "\tFrame 3:", "\tCell:"}) {
    tty.Send("k");
    ASSERT_TRUE(tty.WaitFor(step)) << step;
  }
  tty.Drain(200);
  // A result other than 0 here means the program has not finished by itself after the cell.
  EXPECT_NE(tty.Wait(300), 0) << "waits for one more key after the last cell";
}

// At a terminal, a dump sent to a file or a pipe runs through without waiting for keys
// that nobody would know to press; the file gets the whole dump, without clears.
TEST(Waxdump, OutputThatIsNotTheTerminalNeverPauses) {
  // Standard input stays the terminal while standard output is a file or a pipe, so the output
  // alone has to decide that there are no pauses.
  for (const char* redirect : {" > dump.txt", " | cat > dump.txt"}) {
    ScratchDir dir;
    Fixture f = OneFrameWax();
    testing_support::WriteBytes(dir / "one.wax", f.bytes);
    testing_support::PtySession tty(
        "/bin/sh", {"-c", "'" + testing_support::ProgramPath("waxdump") + "'" + redirect},
        dir.path());
    // Sent without waiting for the question, which goes into dump.txt and never shows up on the
    // terminal.
    tty.Send("one.wax\n");
    // No key follows the name, so a program that paused would not end in time. For the pipe the
    // shell returns the status of cat, and the checks on the dump below show how far waxdump got.
    EXPECT_EQ(tty.Wait(3000), 0) << redirect;
    std::string dump = testing_support::ReadText(dir / "dump.txt");
    EXPECT_EQ(dump.find("\x1b"), std::string::npos) << redirect;
    // Searching backwards from position 0 can only match at the start, so this tests the beginning
    // of the dump.
    EXPECT_EQ(dump.rfind("What WAX do you want to load?\n\tWaxHeader:", 0), 0u) << redirect;
    EXPECT_NE(dump.find("\naOffsets: 0x0018\npad1: 0"), std::string::npos) << redirect;
  }
}

TEST(Waxdump, TerminalLastKeyEndsAndRestoresTheTerminal) {
  ScratchDir dir;
  testing_support::WriteBytes(dir / "one.wax", OneFrameWax().bytes);
  testing_support::PtySession tty("waxdump", {}, dir.path());
  // Taken before any input is sent, as the state to compare with once the program has ended.
  unsigned before = tty.LocalModes();
  ASSERT_TRUE(tty.WaitFor("load?"));
  tty.Send("one.wax\n");
  // Five keys for four records: one before each of them and one after the cell, which ends the
  // program.
  for (const char* step : {"Wax 2...", "Seq 0...", "Frame 3...", "Cell...", "pad1: 0"}) {
    ASSERT_TRUE(tty.WaitFor(step)) << step;
    tty.Send(" ");
  }
  EXPECT_EQ(tty.Wait(), 0);
  EXPECT_EQ(tty.LocalModes(), before);
}

TEST(Waxdump, CtrlCRestoresTheTerminal) {
  ScratchDir dir;
  testing_support::WriteBytes(dir / "one.wax", OneFrameWax().bytes);
  testing_support::PtySession tty("waxdump", {}, dir.path());
  unsigned before = tty.LocalModes();
  ASSERT_TRUE(tty.WaitFor("load?"));
  tty.Send("one.wax\n");
  ASSERT_TRUE(tty.WaitFor("Wax 2..."));
  // Gives the program time to get from printing the prompt to changing the terminal modes.
  tty.Drain(100);
  // ICANON is line-by-line input; it has to change during the wait so that a key counts without
  // Enter.
  EXPECT_NE(tty.LocalModes() & ICANON, before & ICANON) << "raw mode during the key wait";
  tty.Send("\x03");
  // That is 130, the usual shell status for a program ended by SIGINT. The modes must be back even
  // though the dump was broken off during a key wait.
  EXPECT_EQ(tty.Wait(), 128 + SIGINT);
  EXPECT_EQ(tty.LocalModes(), before);
}

}  // namespace
