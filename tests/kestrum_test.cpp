#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "host/core/byte_reader.h"
#include "support/pty_session.h"
#include "support/run_program.h"
#include "support/sprite_fixtures.h"
#include "tools/samples/wax_writer.h"

namespace {

using samples::WaxWriter;
using testing_support::Entries;
using testing_support::FileExistsOnHost;
using testing_support::Pattern;
using testing_support::ReadBytes;
using testing_support::RunProgram;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

// The bare line feeds are what a pipe delivers. The terminal tests spell their text out with \r\n
// instead, because the terminal turns a line feed into a carriage return and line feed.
std::string Prompt(int n) {
  return "What do you want FME number " + std::to_string(n) +
         " to be called?\nInclude drive/directory and file extension.\n\n";
}

using Fixture = testing_support::ThreeFrameWax;
// With oneFrame the sprite asks for FME number 1 and no more, so a terminal test can end after a
// single accepted name. The default gives three FMEs from two cells: raw, compressed, then the raw
// one again.
Fixture ThreeFrames(bool oneFrame = false) {
  return testing_support::MakeThreeFrameWax(oneFrame);
}

// The FME file of a cell: 32 header bytes, zero but pCell (32), then the cell.
std::vector<uint8_t> FmeOf(const std::vector<uint8_t>& wax, int32_t pCell, size_t cellBytes) {
  // The inner braces build the cell from an iterator pair, so pCell + cellBytes must not pass the
  // end of wax. cellBytes counts the 24-byte cell header as well: a raw cell of 75000 pixels is
  // passed as 75024.
  return samples::MakeFme({wax.begin() + pCell, wax.begin() + pCell + cellBytes});
}

TEST(Kestrum, BatchExtractionIsExact) {
  ScratchDir dir;
  Fixture f = ThreeFrames();
  WriteBytes(dir / "SPRITE.WAX", f.bytes);
  // Answers are separated by blanks, tabs and line ends alike, and leading blanks are skipped. The
  // lower-case sprite.wax has to open SPRITE.WAX.
  auto r =
      RunProgram("kestrum", {.input = "  sprite.wax\n a.fme\tb.fme\nc.fme\n", .cwd = dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "What WAX do you want to load?\n" + Prompt(1) + Prompt(2) + Prompt(3));
  // The note about the shared cell goes to standard error and leaves the status at 0, so standard
  // output holds nothing but the questions.
  EXPECT_EQ(r.err, "kestrum: FME number 3 is the cell of FME number 1\n");
  auto a = ReadBytes(dir / "a.fme");
  // 256 is the 32-byte FME header plus the raw cell's 224 bytes; b.fme has 32 + 324 = 356. The
  // plain numbers catch a wrong size that FmeOf might share with the program.
  ASSERT_EQ(a.size(), 256u);
  EXPECT_EQ(a, FmeOf(f.bytes, f.raw, 224));
  EXPECT_EQ(ReadBytes(dir / "b.fme"), FmeOf(f.bytes, f.compressed, 324));
  EXPECT_EQ(ReadBytes(dir / "b.fme").size(), 356u);
  // Frame 3 shares frame 1's cell.
  EXPECT_EQ(ReadBytes(dir / "c.fme"), a);
}

TEST(Kestrum, NamesThatExistOrRepeatAreReplaced) {
  ScratchDir dir;
  Fixture f = ThreeFrames();
  WriteBytes(dir / "s.wax", f.bytes);
  // 1000 bytes are more than either FME written here (256 and 356), so a write over the old file
  // without shortening it would leave 0xee bytes at its tail.
  WriteBytes(dir / "x.fme", std::vector<uint8_t>(1000, 0xee));
  // x.fme answers numbers 1 and 2, so the compressed cell has to replace the raw one. The last
  // name has no line end: the end of the input completes it.
  auto r = RunProgram("kestrum", {.input = "s.wax x.fme x.fme y.fme", .cwd = dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  // The later cell only, and nothing of the longer file that stood there.
  EXPECT_EQ(ReadBytes(dir / "x.fme"), FmeOf(f.bytes, f.compressed, 324));
  EXPECT_EQ(ReadBytes(dir / "y.fme"), FmeOf(f.bytes, f.raw, 224));
}

TEST(Kestrum, FileWithoutActionsAsksForNothing) {
  ScratchDir dir;
  WriteBytes(dir / "e.wax", WaxWriter().Bytes());
  // The spare name is bait: if a first FME were asked for after all, unused.fme would appear.
  auto r = RunProgram("kestrum", {.input = "e.wax\nunused.fme\n", .cwd = dir.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "What WAX do you want to load?\n");
  EXPECT_FALSE(FileExistsOnHost(dir / "unused.fme"));
}

// One frame whose cell is made by add; the FME file, what was said and the status.
struct OneCellRun {
  // The bytes as kestrum read them, after the cut and the patch, so that FmeOf can take its
  // expectation from them.
  std::vector<uint8_t> wax;
  // The cell's offset in wax.
  int32_t cell;
  testing_support::RunResult run;
  std::vector<uint8_t> fme;
};

// With cellLast the cell is the last record of the file, less the last dropAtEnd bytes.
OneCellRun ExtractOneCell(const std::function<int32_t(WaxWriter&)>& add, bool cellLast,
                          size_t dropAtEnd = 0) {
  ScratchDir dir;
  WaxWriter w;
  OneCellRun out;
  // A cell that must come last cannot be added yet, so the frame is first made with offset 0 and
  // patched below.
  int32_t cell = cellLast ? 0 : add(w);
  std::array<int32_t, 32> frames{};
  frames[0] = w.AddFrame(cell);
  testing_support::AddSequenceAction(w, frames);
  if (cellLast) cell = add(w);
  out.wax = w.Bytes();
  // The cut is made on the finished bytes, so the cell's header still declares the full size. That
  // mismatch is what the cut cases need.
  out.wax.resize(out.wax.size() - dropAtEnd);
  // The frame's cell offset lies 12 bytes into its record. With cellLast this replaces the
  // provisional 0; in the other order it stores the offset the frame was made with.
  host::StoreU32(out.wax.data() + frames[0] + 12, static_cast<uint32_t>(cell));
  out.cell = cell;
  WriteBytes(dir / "w.wax", out.wax);
  out.run = RunProgram("kestrum", {.input = "w.wax one.fme\n", .cwd = dir.path()});
  out.fme = ReadBytes(dir / "one.fme");
  return out;
}

TEST(Kestrum, CellsOver65535BytesAreCopiedWhole) {
  // 300 x 250 gives 75000 pixels, and 75024 bytes with the cell header: a size kept in 16 bits
  // would wrap to 9488.
  auto r =
      ExtractOneCell([](WaxWriter& w) { return w.AddRawCell(300, 250, Pattern(75000, 3)); }, false);
  EXPECT_EQ(r.run.status, 0);
  EXPECT_EQ(r.fme, FmeOf(r.wax, r.cell, 75024));
}

// A last cell is copied up to the end of the file. The game's tools count a compressed
// cell's size from its header, so 24 + size runs 24 bytes past the end of a file whose
// last cell is whole: only a cell cut shorter than that is warned about.
TEST(Kestrum, OnlyACellReallyCutAtTheEndIsWarnedAbout) {
  struct Case {
    const char* what;
    std::function<int32_t(WaxWriter&)> add;
    size_t dropAtEnd;
    size_t copied;    // cell bytes in the FME file
    std::string err;  // after "kestrum: FME number 1: the cell runs "
  };
  // Both compressed variants have the same 37 bytes: a 24-byte header, 8 bytes for the offsets of
  // two columns and 5 bytes of column data. They differ in the size declared, which here includes
  // the header.
  auto fromHeader = [](WaxWriter& w) {
    return w.AddCompressedCell(2, 3, {{3, 1, 2, 3}, {131}}, /*sizeFromHeader=*/true);
  };
  auto plain = [](WaxWriter& w) { return w.AddCompressedCell(2, 3, {{3, 1, 2, 3}, {131}}); };
  auto raw = [](WaxWriter& w) { return w.AddRawCell(4, 5, Pattern(20, 6)); };
  const std::string upToTheEnd = " bytes past the end of the WAX file; only the ";
  // In the second case 3 of the 37 bytes are dropped, so 34 are copied and 3 are reported missing,
  // not the 27 that 24 + size would give. The raw cell has 24 + 20 = 44 bytes; less 7, 37 remain.
  std::vector<Case> cases = {
      {"size from the header, whole", fromHeader, 0, 24 + 8 + 5, ""},
      {"size from the header, cut", fromHeader, 3, 24 + 8 + 2, "3" + upToTheEnd + "34"},
      {"size of the body, whole", plain, 0, 24 + 8 + 5, ""},
      {"size of the body, cut", plain, 1, 24 + 8 + 4, "1" + upToTheEnd + "36"},
      {"raw, whole", raw, 0, 44, ""},
      {"raw, cut", raw, 7, 37, "7" + upToTheEnd + "37"},
  };
  for (const Case& c : cases) {
    auto r = ExtractOneCell(c.add, true, c.dropAtEnd);
    EXPECT_EQ(r.run.status, 0) << c.what;
    EXPECT_EQ(r.run.out, "What WAX do you want to load?\n" + Prompt(1)) << c.what;
    // Checks the test's own WAX first: the cell must reach exactly to the end of the file, or the
    // expected numbers below would mean nothing.
    ASSERT_EQ(r.wax.size() - r.cell, c.copied) << c.what;
    EXPECT_EQ(r.fme, FmeOf(r.wax, r.cell, c.copied)) << c.what;
    // A cut cell is still a success with status 0; the warning is the sole sign of it. An empty
    // err in the table means that standard error must be empty.
    EXPECT_EQ(r.run.err, c.err.empty() ? ""
                                       : "kestrum: FME number 1: the cell runs " + c.err +
                                             " bytes up to the end are copied\n")
        << c.what;
  }
}

TEST(Kestrum, CellWithoutABodySizeGetsANumberButNoFile) {
  struct Case {
    // The six 32-bit fields of the cell header. The messages show their use here: the third is the
    // compression, the fourth the body size of a compressed cell, and a raw cell takes width times
    // height, so -4 x 4 gives -16.
    std::array<int32_t, 6> header;
    std::string why;
  };
  const std::string none = ", which defines no body size";
  for (const Case& c : {Case{{4, 4, 2, 16, 0, 0}, "has compression 2" + none},
                        Case{{4, 4, -1, 16, 0, 0}, "has compression -1" + none},
                        Case{{4, 4, 1, -30, 0, 0}, "gives a negative body size (-30 bytes)"},
                        Case{{-4, 4, 0, 0, 0, 0}, "gives a negative body size (-16 bytes)"}}) {
    ScratchDir dir;
    auto w = testing_support::MakeOddCellWax(c.header);
    WriteBytes(dir / "w.wax", w.bytes);
    auto r = RunProgram("kestrum", {.input = "w.wax second.fme\n", .cwd = dir.path()});
    EXPECT_EQ(r.status, 0) << c.why;
    // Number 1 goes to the odd cell, so that number 2 pairs with tarnwick's number 2.
    EXPECT_EQ(r.out, "What WAX do you want to load?\n" + Prompt(2)) << c.why;
    EXPECT_EQ(r.err, "kestrum: FME number 1: the cell at offset " + std::to_string(w.odd) + " " +
                         c.why + "; no FME file is written for it\n");
    // The good cell is 28 bytes, 24 of header and 4 of body. Finding it in second.fme shows that
    // the one name given was not spent on the odd cell.
    EXPECT_EQ(ReadBytes(dir / "second.fme"), FmeOf(w.bytes, w.good, 28)) << c.why;
  }
}

TEST(Kestrum, FailuresStopAndKeepWhatWasWritten) {
  struct Case {
    const char* what;
    std::string input;
    std::function<void(Fixture&)> prepare;
    std::string out;  // after the first question
    std::string err;
    std::set<std::string> files;  // besides s.wax
  };
  const int32_t nearEnd = static_cast<int32_t>(ThreeFrames().bytes.size()) - 20;
  std::vector<Case> cases = {
      {"missing WAX",
       "nosuch.wax a.fme",
       nullptr,
       "",
       "cannot open nosuch.wax: No such file or directory",
       {}},
      {"WAX is a directory", "sub a.fme", nullptr, "", "cannot open sub: Is a directory", {"sub"}},
      {"no WAX name", " \n\t", nullptr, "", "end of input while waiting for an answer", {}},
      {"input ends among the FMEs",
       "s.wax a.fme",
       nullptr,
       Prompt(1) + Prompt(2),
       "end of input while waiting for an answer",
       {"a.fme"}},
      {"FME in a missing directory",
       "s.wax a.fme nodir/b.fme c.fme",
       nullptr,
       Prompt(1) + Prompt(2),
       "cannot create FME number 2: nodir/b.fme: No such file or directory",
       {"a.fme"}},
      {"FME named as a directory",
       "s.wax sub c.fme",
       nullptr,
       Prompt(1),
       "cannot create FME number 1: sub: Is a directory",
       {"sub"}},
      {"cell header cut short",
       "s.wax a.fme b.fme",
       [=](Fixture& f) {
         host::StoreU32(f.bytes.data() + f.frames[2] + 12, static_cast<uint32_t>(nearEnd));
       },
       Prompt(1),
       "the Cell record at offset " + std::to_string(nearEnd) + " lies outside the file",
       {"a.fme"}},
      {"frame outside the file",
       "s.wax a.fme b.fme c.fme d.fme",
       [](Fixture& f) {
         // Slot 9 of the sequence, after the three frames, points far away.
         host::StoreU32(f.bytes.data() + f.seq + 16 + 4 * 9, 0x10000000u);
       },
       Prompt(1) + Prompt(2) + Prompt(3),
       "FME number 3 is the cell of FME number 1\nkestrum: the Frame record at offset "
       "268435456 lies outside the file",
       {"a.fme", "b.fme", "c.fme"}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    Fixture f = ThreeFrames();
    std::filesystem::create_directory(dir / "sub");
    if (c.prepare) c.prepare(f);
    WriteBytes(dir / "s.wax", f.bytes);
    auto r = RunProgram("kestrum", {.input = c.input, .cwd = dir.path()});
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.out, "What WAX do you want to load?\n" + c.out) << c.what;
    EXPECT_EQ(r.err, "kestrum: " + c.err + "\n") << c.what;
    std::set<std::string> expected = c.files;
    expected.insert({"s.wax", "sub"});
    EXPECT_EQ(Entries(dir), expected) << c.what;
    if (expected.count("a.fme")) {
      EXPECT_EQ(ReadBytes(dir / "a.fme"), FmeOf(f.bytes, f.raw, 224)) << c.what;
    }
  }
}

TEST(Kestrum, TerminalAsksAgainForAnFmeThatCannotBeCreated) {
  ScratchDir dir;
  Fixture f = ThreeFrames();
  WriteBytes(dir / "s.wax", f.bytes);
  testing_support::PtySession tty("kestrum", {}, dir.path());
  ASSERT_TRUE(tty.WaitFor("load?"));
  tty.Send("s.wax\n");
  ASSERT_TRUE(tty.WaitFor("FME number 1 to be called?"));
  tty.Send("nodir/a.fme\n");
  // The message, then the same number again, with no clear between them.
  ASSERT_TRUE(
      tty.WaitFor("kestrum: cannot create FME number 1: nodir/a.fme: No such file or "
                  "directory\r\nWhat do you want FME number 1 to be "
                  "called?\r\nInclude drive/directory and file extension.\r\n\r\n"));
  EXPECT_EQ(tty.Output().find("\x1b[2J", tty.Output().find("kestrum: cannot")), std::string::npos);
  tty.Send("a.fme\n");
  ASSERT_TRUE(tty.WaitFor("FME number 2 to be called?"));
  tty.Send("b.fme\nc.fme\n");
  EXPECT_EQ(tty.Wait(), 0);
  EXPECT_EQ(ReadBytes(dir / "a.fme"), FmeOf(f.bytes, f.raw, 224));
  EXPECT_EQ(ReadBytes(dir / "c.fme"), FmeOf(f.bytes, f.raw, 224));
}

// Several frames of one cell: each later FME says which earlier FME holds that cell
// first, so that the user knows which file to edit.
TEST(Kestrum, CopiesOfACellNameItsFirstFme) {
  ScratchDir dir;
  Fixture f = ThreeFrames();
  // A second action shows the same sequence again: FMEs 4 to 6 repeat 1 to 3.
  std::vector<uint8_t> bytes = f.bytes;
  // The action offsets start after the 32-byte WAX header, 4 bytes each. Slot 7 (byte 60) gets the
  // offset from slot 3 (byte 44), so two actions lead to one and the same sequence.
  host::StoreU32(bytes.data() + 32 + 4 * 7, host::ByteView(bytes).U32(32 + 4 * 3).value());
  WriteBytes(dir / "s.wax", bytes);
  auto r = RunProgram("kestrum", {.input = "s.wax 1 2 3 4 5 6", .cwd = dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  // The number named is the first holder, not the latest: FME 6 points to 1, although 3 and 4 hold
  // that cell too.
  EXPECT_EQ(r.err,
            "kestrum: FME number 3 is the cell of FME number 1\n"
            "kestrum: FME number 4 is the cell of FME number 1\n"
            "kestrum: FME number 5 is the cell of FME number 2\n"
            "kestrum: FME number 6 is the cell of FME number 1\n");
  EXPECT_EQ(ReadBytes(dir / "6"), FmeOf(bytes, f.raw, 224));
  EXPECT_EQ(ReadBytes(dir / "5"), FmeOf(bytes, f.compressed, 324));
}

// An FME name that is the WAX file being read, under any spelling or through a link, is
// refused before anything is written: the sprite must survive its own extraction.
TEST(Kestrum, TheWaxFileItselfIsRefusedAsAnFme) {
  struct Case {
    const char* name;
    std::string input;  // after s.wax
  };
  std::vector<Case> cases = {
      {"s.wax", "s.wax a.fme"}, {"S.WAX", "S.WAX a.fme"}, {"./sub/../s.wax", "./sub/../s.wax"},
      {"soft.wax", "soft.wax"}, {"hard.wax", "hard.wax"},
  };
  // Lower and upper case, a path through sub, a symbolic link and a hard link all lead to the same
  // file, so comparing names as text would miss four of the five. Where a.fme follows, it must
  // stay unused, since piped input gets no second question.
  for (const Case& c : cases) {
    ScratchDir dir;
    Fixture f = ThreeFrames();
    WriteBytes(dir / "s.wax", f.bytes);
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_symlink("s.wax", dir / "soft.wax");
    std::filesystem::create_hard_link(dir / "s.wax", dir / "hard.wax");
    auto before = Entries(dir);
    auto r = RunProgram("kestrum", {.input = "s.wax " + c.input, .cwd = dir.path()});
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.out, "What WAX do you want to load?\n" + Prompt(1)) << c.name;
    EXPECT_EQ(r.err,
              "kestrum: FME number 1: " + std::string(c.name) + " is the WAX file being read\n")
        << c.name;
    EXPECT_EQ(ReadBytes(dir / "s.wax"), f.bytes) << c.name;
    EXPECT_EQ(Entries(dir), before) << c.name;
    // ReadBytes alone would not notice a link replaced by a regular file, nor would the list of
    // names.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "soft.wax")) << c.name;
  }
}

TEST(Kestrum, TerminalAsksAgainForTheNameOfTheWaxFile) {
  ScratchDir dir;
  // One frame, so that a.fme is the last answer and the program ends by itself.
  Fixture f = ThreeFrames(true);
  WriteBytes(dir / "s.wax", f.bytes);
  testing_support::PtySession tty("kestrum", {}, dir.path());
  ASSERT_TRUE(tty.WaitFor("load?"));
  tty.Send("s.wax\n");
  ASSERT_TRUE(tty.WaitFor("FME number 1 to be called?"));
  // The message has to repeat the name as typed, S.wax, although the file is s.wax.
  tty.Send("S.wax\n");
  ASSERT_TRUE(
      tty.WaitFor("kestrum: FME number 1: S.wax is the WAX file being read\r\nWhat do "
                  "you want FME number 1 to be called?"));
  tty.Send("a.fme\n");
  EXPECT_EQ(tty.Wait(), 0);
  EXPECT_EQ(ReadBytes(dir / "s.wax"), f.bytes);
  EXPECT_EQ(ReadBytes(dir / "a.fme"), FmeOf(f.bytes, f.raw, 224));
}

}  // namespace
