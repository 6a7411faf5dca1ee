#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>

#include "host/core/byte_reader.h"
#include "support/pty_session.h"
#include "support/run_program.h"
#include "support/sprite_fixtures.h"
#include "tools/samples/wax_writer.h"

namespace {

using samples::MakeFme;
using samples::WaxWriter;
using testing_support::Entries;
using testing_support::Pattern;
using testing_support::ReadBytes;
using testing_support::RunProgram;
using testing_support::ScratchDir;
using testing_support::WriteBytes;
using Bytes = std::vector<uint8_t>;

// Both questions run together because piped answers are not echoed. They are also expected in full
// when the input ends after the first answer or the existing file cannot be opened.
const std::string kQuestions =
    "\nWhat WAX are you duplicating?\n\n\nWhat will the new WAX be called?\n\n";

// Numbers start at 1 and count the WAX's FMEs, not the questions asked: a cell that is skipped
// still uses up its number.
std::string Ask(int n) {
  return "What is FME number " + std::to_string(n) + " called?\n\n";
}

// The size is passed in, not taken from the bytes written, because the two can differ: a 224-byte
// cell is announced as 200.
std::string Announce(int64_t size) {
  return std::to_string(size) + " bytes to transfer...\nPress a key to begin transfer...";
}

// One line per byte, counted from 0 with the value in decimal: bytes 7 and 9 give "0bytes
// transfered..." with 7, then "1bytes transfered..." with 9. Each line starts with its newline and
// the last has none after it, so the next question follows directly. The spelling is the program's
// own and must match.
std::string Progress(const Bytes& written) {
  std::string out;
  for (size_t i = 0; i < written.size(); ++i)
    out += "\n" + std::to_string(i) + "bytes transfered...\t  " + std::to_string(written[i]);
  return out;
}

// The range is not checked: at + n must not go past the end of b.
Bytes Slice(const Bytes& b, size_t at, size_t n) {
  return {b.begin() + at, b.begin() + at + n};
}

// The file with the bytes put at offset.
Bytes With(Bytes b, size_t at, const Bytes& put) {
  // The bytes must fit, as the copy never makes b longer. It works on its own copy, so the
  // caller's file contents stay available for later comparisons.
  std::copy(put.begin(), put.end(), b.begin() + at);
  return b;
}

using Fixture = testing_support::ThreeFrameWax;
// With oneFrame the program asks for a single FME, the raw cell at f.raw. Otherwise it asks for
// three: the raw cell, the compressed one at f.compressed, and the raw cell again.
Fixture ThreeFrames(bool oneFrame = false) {
  return testing_support::MakeThreeFrameWax(oneFrame);
}

// An edited copy of the raw cell of the fixture: same header, other pixels.
Bytes EditedRawCell(const Fixture& f, int seed) {
  // 224 bytes are the 24-byte header and 200 pixels.
  Bytes cell = Slice(f.bytes, f.raw, 224);
  // Starting at 24 keeps the header, and with it the announced size of 200. The cast wraps at 256:
  // with seed 9, byte 24 becomes 81 and byte 84 becomes 5 (261 - 256). Small different seeds
  // differ in every pixel, so a leftover byte from another edit would show.
  for (size_t i = 24; i < cell.size(); ++i) cell[i] = static_cast<uint8_t>(i * 3 + seed);
  return cell;
}

TEST(Tarnwick, BatchRebuildIsExact) {
  ScratchDir dir;
  Fixture f = ThreeFrames(/*oneFrame=*/true);
  WriteBytes(dir / "old.wax", f.bytes);
  Bytes cell = EditedRawCell(f, 9);
  WriteBytes(dir / "new1.fme", MakeFme(cell));
  // The last answer has a leading blank and another case than the file new1.fme; neither may
  // matter.
  auto r = RunProgram("tarnwick", {.input = "old.wax\nnew.wax\n NEW1.FME\n", .cwd = dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The announced size is the body's; 24 more progress lines follow, 0 to 223.
  EXPECT_EQ(r.out, kQuestions + Ask(1) + Announce(200) + Progress(cell));
  // Written out so that the final count does not rest on Progress alone.
  EXPECT_NE(r.out.find("\n223bytes transfered..."), std::string::npos);
  EXPECT_EQ(ReadBytes(dir / "new.wax"), With(f.bytes, f.raw, cell));
  // The existing WAX is only read when the new name is a different file.
  EXPECT_EQ(ReadBytes(dir / "old.wax"), f.bytes);
}

TEST(Tarnwick, FileWithoutActionsIsCopied) {
  ScratchDir dir;
  WaxWriter w;
  // A header value and loose bytes that belong to no action have to come through the copy
  // unchanged.
  w.SetHeaderField(0, 77);
  w.AddBytes(Pattern(50, 5));
  WriteBytes(dir / "e.wax", w.Bytes());
  // Blanks separate answers as well as newlines do, and the last needs no newline. unused.fme does
  // not exist: with no actions there is no FME question, so it is never opened.
  auto r = RunProgram("tarnwick", {.input = "e.wax copy.wax unused.fme", .cwd = dir.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kQuestions);
  EXPECT_EQ(ReadBytes(dir / "copy.wax"), w.Bytes());
}

TEST(Tarnwick, TransferStartsAtTheFmesCellOffsetAndRunsToItsEnd) {
  ScratchDir dir;
  Fixture f = ThreeFrames(true);
  WriteBytes(dir / "old.wax", f.bytes);
  // pCell 40, a 2 × 2 cell, then 10 bytes that follow it in the file: all 38 go over
  // the start of the old cell, the rest of which stays.
  Bytes cell = {2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 8, 7, 6};
  Bytes trailing = Pattern(10, 100);
  // The cell starts at 40 instead of directly after the 32-byte FME header, so a program that
  // assumed 32 would transfer the wrong bytes.
  Bytes fme = MakeFme(cell, 40);
  fme.insert(fme.end(), trailing.begin(), trailing.end());
  WriteBytes(dir / "x.fme", fme);
  auto r = RunProgram("tarnwick", {.input = "old.wax new.wax x.fme", .cwd = dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  // 38 is the 24-byte header, 4 pixels and the 10 trailing bytes.
  Bytes written = Slice(fme, 40, 38);
  // The announced size comes from the cell's 2 × 2 pixels, while the progress lines count all 38
  // bytes.
  EXPECT_EQ(r.out, kQuestions + Ask(1) + Announce(4) + Progress(written));
  EXPECT_EQ(ReadBytes(dir / "new.wax"), With(f.bytes, f.raw, written));
}

TEST(Tarnwick, SharedCellTakesTheLastFme) {
  ScratchDir dir;
  Fixture f = ThreeFrames();
  WriteBytes(dir / "old.wax", f.bytes);
  Bytes first = EditedRawCell(f, 1), last = EditedRawCell(f, 2);
  WriteBytes(dir / "a.fme", MakeFme(first));
  // Brings the compressed cell's own bytes, so the expected file differs from the old one in the
  // raw cell only.
  WriteBytes(dir / "b.fme", MakeFme(Slice(f.bytes, f.compressed, 324)));
  WriteBytes(dir / "c.fme", MakeFme(last));
  auto r =
      RunProgram("tarnwick", {.input = "old.wax new.wax a.fme b.fme c.fme", .cwd = dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  // Each FME is transferred in full, including the first, whose bytes are later overwritten. The
  // 324-byte cell is announced as 300, again without its header.
  EXPECT_EQ(r.out, kQuestions + Ask(1) + Announce(200) + Progress(first) + Ask(2) + Announce(300) +
                       Progress(Slice(f.bytes, f.compressed, 324)) + Ask(3) + Announce(200) +
                       Progress(last));
  EXPECT_EQ(ReadBytes(dir / "new.wax"), With(f.bytes, f.raw, last));
  // A warning only: the run still ends with 0 and the new file is kept.
  EXPECT_EQ(r.err,
            "tarnwick: FME number 3 writes over the edit of FME number 1 (both are the "
            "cell at offset " +
                std::to_string(f.raw) + "); the cell of FME number 3 is kept\n");
}

// FMEs 1 and 3 share one cell. An FME that brings the cell's old bytes changes nothing,
// so an edit of either survives the unchanged copy of the other; two different edits:
// the later wins, with a warning naming both.
TEST(Tarnwick, AnUnchangedCopyNeverUndoesTheEditOfASharedCell) {
  struct Case {
    int first, third;  // 0: unchanged, else the seed of an edit
    int result;        // what the cell holds at the end
    bool warned;
  };
  // In {1, 0} the third FME holds the old bytes, so edit 1 stays. In {1, 2} the edits differ and 2
  // wins with a warning. In {1, 1} both bring the same bytes, so nothing is lost and nothing is
  // said.
  const std::vector<Case> cases = {
      {1, 0, 1, false}, {0, 2, 2, false}, {1, 2, 2, true}, {1, 1, 1, false}, {0, 0, 0, false},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.first) + "," + std::to_string(c.third);
    ScratchDir dir;
    Fixture f = ThreeFrames();
    WriteBytes(dir / "old.wax", f.bytes);
    // Turns a number from the table into cell bytes; 0 gives the cell as it stands in the old
    // file. It also builds the expected result below.
    auto cell = [&](int seed) {
      return seed ? EditedRawCell(f, seed) : Slice(f.bytes, f.raw, 224);
    };
    WriteBytes(dir / "a.fme", MakeFme(cell(c.first)));
    WriteBytes(dir / "b.fme", MakeFme(Slice(f.bytes, f.compressed, 324)));
    WriteBytes(dir / "c.fme", MakeFme(cell(c.third)));
    auto r =
        RunProgram("tarnwick", {.input = "old.wax new.wax a.fme b.fme c.fme", .cwd = dir.path()});
    EXPECT_EQ(r.status, 0) << what << r.err;
    EXPECT_EQ(ReadBytes(dir / "new.wax"), With(f.bytes, f.raw, cell(c.result))) << what;
    EXPECT_EQ(r.err.find("writes over the edit of FME number 1") != std::string::npos, c.warned)
        << what << ": " << r.err;
    // The dialogue is the same either way.
    EXPECT_EQ(r.out, kQuestions + Ask(1) + Announce(200) + Progress(cell(c.first)) + Ask(2) +
                         Announce(300) + Progress(Slice(f.bytes, f.compressed, 324)) + Ask(3) +
                         Announce(200) + Progress(cell(c.third)))
        << what;
  }
}

// An FME name that is the new WAX's file, under any spelling or through a link, is
// refused: the new file would replace it when the run completes.
TEST(Tarnwick, TheNewWaxFileIsRefusedAsAnFme) {
  struct Case {
    const char* fme;
    const char* newWax;
  };
  // The last two pairs have the existing WAX as the new file too. hard.wax shares no spelling with
  // old.wax and is no symbolic link, so comparing names or resolved paths would miss it; the files
  // themselves have to be compared.
  const std::vector<Case> cases = {
      {"x.fme", "x.fme"},    {"X.FME", "x.fme"},     {"soft.fme", "x.fme"},
      {"x.fme", "soft.fme"}, {"old.wax", "OLD.WAX"}, {"hard.wax", "old.wax"},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.fme) + " as " + c.newWax;
    ScratchDir dir;
    Fixture f = ThreeFrames(true);
    WriteBytes(dir / "old.wax", f.bytes);
    WriteBytes(dir / "x.fme", MakeFme(EditedRawCell(f, 3)));
    // The target is relative to the link's own directory, so it finds x.fme there whatever the
    // test's working directory is.
    std::filesystem::create_symlink("x.fme", dir / "soft.fme");
    std::filesystem::create_hard_link(dir / "old.wax", dir / "hard.wax");
    // Taken after the links exist, so that only what the program adds or removes can make a
    // difference.
    auto before = Entries(dir);
    auto r = RunProgram(
        "tarnwick", {.input = std::string("old.wax ") + c.newWax + " " + c.fme, .cwd = dir.path()});
    EXPECT_EQ(r.status, 1) << what;
    // The refusal comes before any size is announced or byte transferred.
    EXPECT_EQ(r.out, kQuestions + Ask(1)) << what;
    EXPECT_EQ(r.err, "tarnwick: FME number 1: " + std::string(c.fme) + " is the new WAX file\n")
        << what;
    EXPECT_EQ(Entries(dir), before) << what;
    EXPECT_EQ(ReadBytes(dir / "old.wax"), f.bytes) << what;
    EXPECT_EQ(ReadBytes(dir / "x.fme"), MakeFme(EditedRawCell(f, 3))) << what;
  }
}

TEST(Tarnwick, NewNameEqualToTheExistingOneReplacesItWhenDone) {
  ScratchDir dir;
  Fixture f = ThreeFrames(true);
  WriteBytes(dir / "sprite.wax", f.bytes);
  Bytes cell = EditedRawCell(f, 4);
  WriteBytes(dir / "x.fme", MakeFme(cell));
  // The new name differs from the existing one in case only, and has to lead to the same file.
  auto r = RunProgram("tarnwick", {.input = "sprite.wax SPRITE.WAX x.fme", .cwd = dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadBytes(dir / "sprite.wax"), With(f.bytes, f.raw, cell));
  // The file keeps its lower-case name; there is no second SPRITE.WAX and no temporary file left.
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"sprite.wax", "x.fme"}));
}

TEST(Tarnwick, FmeCellWithAnotherCompressionAnnouncesTheBytesWritten) {
  ScratchDir dir;
  Fixture f = ThreeFrames(true);
  WriteBytes(dir / "old.wax", f.bytes);
  Bytes cell = EditedRawCell(f, 3);
  // The low byte of the compression field, the third 32-bit value of the cell header.
  cell[8] = 5;  // compression
  // The header and 76 pixels. The last 124 bytes of the old 224-byte cell stay in the new file.
  cell.resize(100);
  WriteBytes(dir / "x.fme", MakeFme(cell));
  auto r = RunProgram("tarnwick", {.input = "old.wax new.wax x.fme", .cwd = dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  // Here the announced size equals the number of progress lines, header included, unlike the 200
  // for 224 of an ordinary raw cell.
  EXPECT_EQ(r.out, kQuestions + Ask(1) + Announce(100) + Progress(cell));
  EXPECT_EQ(ReadBytes(dir / "new.wax"), With(f.bytes, f.raw, cell));
}

TEST(Tarnwick, OldCellWithoutABodySizeIsKeptAndKeepsItsNumber) {
  ScratchDir dir;
  // The third value is the compression, 9. The fixture also holds an ordinary cell at w.good,
  // which comes second.
  auto w = testing_support::MakeOddCellWax({4, 4, 9, 16, 0, 0});
  WriteBytes(dir / "old.wax", w.bytes);
  Bytes cell = {2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 6, 7, 8};
  WriteBytes(dir / "second.fme", MakeFme(cell));
  auto r = RunProgram("tarnwick", {.input = "old.wax new.wax second.fme", .cwd = dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  // The first question ever asked is for number 2. Renumbering would make an FME list prepared for
  // this WAX go to the wrong cells.
  EXPECT_EQ(r.out, kQuestions + Ask(2) + Announce(4) + Progress(cell));
  EXPECT_EQ(r.err, "tarnwick: FME number 1: the cell at offset " + std::to_string(w.odd) +
                       " has compression 9, which defines no body size; it is kept as it is\n");
  EXPECT_EQ(ReadBytes(dir / "new.wax"), With(w.bytes, w.good, cell));
}

TEST(Tarnwick, RoomOfTheLastCellEndsAtTheEndOfTheFile) {
  WaxWriter w;
  std::array<int32_t, 32> frames{};
  frames[0] = w.AddFrame(0);
  testing_support::AddSequenceAction(w, frames);
  // Its size counts the header, as the game's tools write it: 24 + size is 24 bytes
  // more than the file holds.
  int32_t cell = w.AddCompressedCell(2, 3, {{3, 1, 2, 3}, {131}}, /*sizeFromHeader=*/true);
  Bytes wax = w.Bytes();
  // The frame was added before the cell existed, so its cell offset, at byte 12 of the record, is
  // filled in afterwards. In this order the cell is the last thing in the file.
  host::StoreU32(wax.data() + frames[0] + 12, static_cast<uint32_t>(cell));
  Bytes whole = Slice(wax, cell, wax.size() - cell);
  // The header and 13 bytes of body. The message expected below names this 37, so a changed
  // fixture should stop the test here.
  ASSERT_EQ(whole.size(), 37u);
  // Exactly 37 bytes must be accepted and 38 refused. Room worked out from the stored size would
  // be 61 and would let the longer one run past the end of the file.
  for (bool tooLong : {false, true}) {
    ScratchDir dir;
    WriteBytes(dir / "old.wax", wax);
    Bytes fme = MakeFme(whole);
    if (tooLong) fme.push_back(0);
    WriteBytes(dir / "x.fme", fme);
    auto r = RunProgram("tarnwick", {.input = "old.wax new.wax x.fme", .cwd = dir.path()});
    if (!tooLong) {
      EXPECT_EQ(r.status, 0) << r.err;
      // The FME holds the cell's own bytes, so the result equals the old file.
      EXPECT_EQ(ReadBytes(dir / "new.wax"), wax);
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err,
                "tarnwick: FME number 1: x.fme holds 38 bytes from its cell on, but the cell it "
                "replaces has room for 37 bytes\n");
      EXPECT_FALSE(testing_support::FileExistsOnHost(dir / "new.wax"));
    }
  }
}

// Every failed run leaves the directory as it was: no file under the new name, no
// temporary file, the existing WAX unchanged, also when its name was given as the new
// one and a first FME had already been transferred.
TEST(Tarnwick, FailedRunsLeaveEverythingAsItWas) {
  struct Case {
    const char* what;
    std::string input;
    std::function<void(Fixture&)> damage;  // to the existing file
    std::string out;                       // after the two questions
    std::string err;
  };
  const Fixture plain = ThreeFrames();
  const std::string first = Ask(1) + Announce(200) + Progress(Slice(plain.bytes, plain.raw, 224));
  const std::string room = " (the cell it replaces has room for 324 bytes)";
  std::vector<Case> cases = {
      {"FME too long", "old.wax new.wax a.fme long.fme c.fme", nullptr, first + Ask(2),
       "FME number 2: long.fme holds 325 bytes from its cell on, but the cell it replaces has "
       "room for 324 bytes"},
      {"FME too long, same name", "old.wax OLD.WAX a.fme long.fme c.fme", nullptr, first + Ask(2),
       "FME number 2: long.fme holds 325 bytes from its cell on, but the cell it replaces has "
       "room for 324 bytes"},
      {"cell offset past the FME", "old.wax new.wax a.fme far.fme", nullptr, first + Ask(2),
       "FME number 2: far.fme is 356 bytes long; its cell header at offset 5000 lies outside "
       "it" +
           room},
      {"negative cell offset", "old.wax new.wax a.fme neg.fme", nullptr, first + Ask(2),
       "FME number 2: neg.fme is 356 bytes long; its cell header at offset -8 lies outside it" +
           room},
      {"cell header cut short", "old.wax new.wax a.fme cut.fme", nullptr, first + Ask(2),
       "FME number 2: cut.fme is 50 bytes long; its cell header at offset 32 lies outside it" +
           room},
      {"FME without its header", "old.wax new.wax a.fme tiny.fme", nullptr, first + Ask(2),
       "FME number 2: tiny.fme is 10 bytes long, too short for its 32-byte header" + room},
      {"missing FME", "old.wax new.wax a.fme nosuch.fme b.fme", nullptr, first + Ask(2),
       "cannot open FME number 2: nosuch.fme: No such file or directory"},
      {"FME is a directory", "old.wax new.wax sub", nullptr, Ask(1),
       "cannot open FME number 1: sub: Is a directory"},
      {"input ends among the FMEs", "old.wax old.wax a.fme b.fme", nullptr,
       first + Ask(2) + Announce(300) + Progress(Slice(plain.bytes, plain.compressed, 324)) +
           Ask(3),
       "end of input while waiting for an answer"},
      {"input ends before the new name", "old.wax", nullptr, "",
       "end of input while waiting for an answer"},
      {"missing existing WAX", "nosuch.wax new.wax a.fme", nullptr, "",
       "cannot open nosuch.wax: No such file or directory"},
      {"new WAX in a missing directory", "old.wax nodir/new.wax a.fme", nullptr, "",
       "cannot create nodir/new.wax: No such file or directory"},
      {"new WAX named as a directory", "old.wax sub a.fme", nullptr, "",
       "cannot create sub: Is a directory"},
      {"frame outside the existing file", "old.wax new.wax a.fme b.fme c.fme",
       [](Fixture& f) { host::StoreU32(f.bytes.data() + f.seq + 16 + 4 * 9, 0x10000000u); }, "",
       "the Frame record at offset 268435456 lies outside the file"},
      {"cell header outside the existing file", "old.wax new.wax a.fme b.fme c.fme",
       [](Fixture& f) {
         host::StoreU32(f.bytes.data() + f.frames[5] + 12, static_cast<uint32_t>(f.bytes.size()));
       },
       "",
       "the Cell record at offset " + std::to_string(plain.bytes.size()) +
           " lies outside the file"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    Fixture f = ThreeFrames();
    if (c.damage) c.damage(f);
    WriteBytes(dir / "old.wax", f.bytes);
    std::filesystem::create_directory(dir / "sub");
    Bytes compressed = Slice(f.bytes, f.compressed, 324);
    WriteBytes(dir / "a.fme", MakeFme(Slice(f.bytes, f.raw, 224)));
    WriteBytes(dir / "b.fme", MakeFme(compressed));
    WriteBytes(dir / "c.fme", MakeFme(Slice(f.bytes, f.raw, 224)));
    Bytes fme = MakeFme(compressed);
    fme.push_back(1);
    WriteBytes(dir / "long.fme", fme);
    fme = MakeFme(compressed);
    host::StoreU32(fme.data() + 12, 5000);
    WriteBytes(dir / "far.fme", fme);
    host::StoreU32(fme.data() + 12, static_cast<uint32_t>(-8));
    WriteBytes(dir / "neg.fme", fme);
    WriteBytes(dir / "cut.fme", Slice(MakeFme(compressed), 0, 50));
    WriteBytes(dir / "tiny.fme", Pattern(10, 0));
    auto before = Entries(dir);
    auto r = RunProgram("tarnwick", {.input = c.input, .cwd = dir.path()});
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.out, kQuestions + c.out) << c.what;
    EXPECT_EQ(r.err, "tarnwick: " + c.err + "\n") << c.what;
    EXPECT_EQ(Entries(dir), before) << c.what;
    EXPECT_EQ(ReadBytes(dir / "old.wax"), f.bytes) << c.what;
  }
}

TEST(Tarnwick, TerminalAsksAgainAfterARefusalAndWaitsForAKey) {
  ScratchDir dir;
  Fixture f = ThreeFrames(true);
  WriteBytes(dir / "old.wax", f.bytes);
  Bytes cell = EditedRawCell(f, 6);
  Bytes tooLong = MakeFme(cell);
  tooLong.push_back(0);
  WriteBytes(dir / "long.fme", tooLong);
  WriteBytes(dir / "good.fme", MakeFme(cell));
  testing_support::PtySession tty("tarnwick", {}, dir.path());
  ASSERT_TRUE(tty.WaitFor("duplicating?"));
  tty.Send("old.wax\n");
  ASSERT_TRUE(tty.WaitFor("be called?"));
  tty.Send("old.wax\n");
  ASSERT_TRUE(tty.WaitFor("What is FME number 1 called?"));
  for (const char* name : {"nosuch.fme", "long.fme", "OLD.wax"}) {
    tty.Send(std::string(name) + "\n");
    // The message, then the same number again, with no clear between them.
    std::string said =
        std::string(name) == "long.fme"
            ? "tarnwick: FME number 1: long.fme holds 225 bytes from its cell on, "
              "but the cell it replaces has room for 224 bytes"
        : std::string(name) == "OLD.wax"
            ? "tarnwick: FME number 1: OLD.wax is the new WAX file"
            : "tarnwick: cannot open FME number 1: nosuch.fme: No such file or directory";
    ASSERT_TRUE(tty.WaitFor(said + "\r\nWhat is FME number 1 called?\r\n\r\n")) << name;
  }
  tty.Send("good.fme\n");
  ASSERT_TRUE(tty.WaitFor("Press a key to begin transfer..."));
  tty.Drain(200);
  EXPECT_EQ(tty.Output().find("bytes transfered"), std::string::npos) << "waits for the key";
  EXPECT_EQ(ReadBytes(dir / "old.wax"), f.bytes) << "nothing replaced before the run ends";
  tty.Send(" ");
  ASSERT_TRUE(tty.WaitFor("223bytes transfered..."));
  EXPECT_EQ(tty.Wait(), 0);
  EXPECT_EQ(ReadBytes(dir / "old.wax"), With(f.bytes, f.raw, cell));
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"good.fme", "long.fme", "old.wax"}));
}

TEST(Tarnwick, InterruptedRunLeavesEverythingAsItWas) {
  ScratchDir dir;
  Fixture f = ThreeFrames(true);
  WriteBytes(dir / "old.wax", f.bytes);
  WriteBytes(dir / "x.fme", MakeFme(EditedRawCell(f, 2)));
  auto before = Entries(dir);
  testing_support::PtySession tty("tarnwick", {}, dir.path());
  ASSERT_TRUE(tty.WaitFor("duplicating?"));
  // Both answers go in one write; the second waits in the terminal until its question is asked.
  tty.Send("old.wax\nold.wax\n");
  ASSERT_TRUE(tty.WaitFor("FME number 1 called?"));
  tty.Send("x.fme\n");
  ASSERT_TRUE(tty.WaitFor("Press a key to begin transfer..."));
  // Lets the program settle into waiting for the key, so the interrupt arrives in the middle of a
  // run with its work unfinished.
  tty.Drain(100);
  // The byte a terminal sends for Ctrl-C.
  tty.Send("\x03");
  // The shell's convention for a run ended by a signal, 130 here. It tells the interrupt from an
  // ordinary failure, which ends with 1.
  EXPECT_EQ(tty.Wait(), 128 + SIGINT);
  EXPECT_EQ(Entries(dir), before);
  EXPECT_EQ(ReadBytes(dir / "old.wax"), f.bytes);
}

}  // namespace
