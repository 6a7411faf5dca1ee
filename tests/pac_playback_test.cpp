// playPac in-process with a recording display: what each pass draws, erases and
// clears, where it waits, and the records that stop the program.
#include "player/pac_playback.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "host/core/exit_hooks.h"
#include "host/core/program_main.h"
#include "host/video/screen.h"
#include "player/pac_file.h"
#include "support/in_directory.h"
#include "support/recording_video.h"
#include "support/run_program.h"
#include "tools/samples/pac_writer.h"

namespace {

using samples::PacFile;
using samples::PacRecord;
using samples::SolidFrame;
using testing_support::InDirectory;
using testing_support::RecordingVideo;
using testing_support::ScratchDir;

void Box(host::Screen& s, int x1, int y1, int x2, int y2, uint8_t colour) {
  for (int y = std::max(y1, 0); y <= std::min(y2, 199); ++y)
    for (int x = std::max(x1, 0); x <= std::min(x2, 319); ++x) s.pixels[y * 320 + x] = colour;
}

// A screen as the passes should leave it: the caption of `fileNumber` at (1, 1).
host::Screen WithCaption(const std::string& name17, int fileNumber) {
  host::Screen s;
  host::DrawText(s, 1, 2, 0, name17 + "  " + std::to_string(fileNumber) + ".pac", 1, 1);
  return s;
}

std::string Name17(std::string name) {
  name.resize(17, ' ');
  return name;
}

// Differences as text, so that a failure says where the pictures part.
std::string Diff(const host::Screen& got, const host::Screen& want) {
  int count = 0;
  std::string first;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (got.At(x, y) != want.At(x, y) && count++ == 0)
        first = " first at (" + std::to_string(x) + "," + std::to_string(y) + "): got " +
                std::to_string(got.At(x, y)) + ", want " + std::to_string(want.At(x, y));
  return count == 0 ? "" : std::to_string(count) + " pixels differ;" + first;
}

class PacPlayback : public ::testing::Test {
 protected:
  void SetUp() override { player_.video = &video_; }

  void Write(int number, const std::vector<uint8_t>& bytes) {
    testing_support::WriteBytes(dir_ / player::PacFileName(number), bytes);
  }
  void Play(int number, const PacFile& pac) {
    Write(number, samples::BuildPac(pac));
    ASSERT_TRUE(player::playPac(player_, number));
  }
  const host::Screen& Shot(size_t i) { return video_.shots.at(i).screen; }

  ScratchDir dir_;
  InDirectory inDir_{dir_.path()};
  RecordingVideo video_;
  player::Player player_;
};

TEST_F(PacPlayback, CaptionIsTheNameBytesTwoBlanksTheNumberAndPac) {
  player_.pacName = {'A', 'B', 0,   0xff, 'C', ' ', ' ', ' ', ' ',
                     ' ', ' ', ' ', ' ',  ' ', ' ', ' ', 'Z'};
  EXPECT_EQ(player::Caption(player_, 7), std::string("AB\0\xff"
                                                     "C           Z  7.pac",
                                                     17 + 7));
  EXPECT_EQ(player::Caption(player_, 200).substr(17), "  200.pac");
}

// Centring rounds halves to the even neighbour: width 103 gives x 108.5, drawn at 108;
// width 101 gives 109.5, drawn at 110. The erasing box of a frame runs from its
// rounded corner to the rounded corner plus its record's size, one pixel more than the
// size, however large its block really is.
TEST_F(PacPlayback, CentredPassRoundsToEvenAndErasesTheRecordedSize) {
  PacFile pac;
  pac.name = "ROUNDING";
  PacRecord big = SolidFrame(103, 50, 5);
  big.block = samples::SolidBlock(110, 60, 5);  // larger than the record says
  pac.records = {big, SolidFrame(101, 51, 6, 2), SolidFrame(2, 3, 7, 32)};
  player_.frameDelay = 3;
  Play(4, pac);

  ASSERT_EQ(video_.shots.size(), 9u);  // 3 frames in each of the three passes
  const std::string name = Name17("ROUNDING");

  host::Screen want = WithCaption(name, 4);
  Box(want, 108, 75, 108 + 109, 75 + 59, 5);
  EXPECT_EQ(Diff(Shot(0), want), "");

  // Frame 1 was at x 108.5, y 75: the box is (108, 75)..(round 211.5 = 212, 125).
  Box(want, 108, 75, 212, 125, 0);
  Box(want, 110, 74, 110 + 100, 74 + 50, 6);  // x 109.5 -> 110, y 74.5 -> 74
  EXPECT_EQ(Diff(Shot(1), want), "");

  // Frame 2 was at (109.5, 74.5): the box is (round 109.5 = 110, 74)..(round 210.5 =
  // 210, round 125.5 = 126).
  Box(want, 110, 74, 210, 126, 0);
  Box(want, 159, 98, 160, 100, 7);  // (320 - 2) / 2 = 159, (200 - 3) / 2 = 98.5 -> 98
  EXPECT_EQ(Diff(Shot(2), want), "");

  // The second centred pass starts on a cleared screen and erases nothing first.
  host::Screen second = WithCaption(name, 4);
  Box(second, 108, 75, 108 + 109, 75 + 59, 5);
  EXPECT_EQ(Diff(Shot(3), second), "");

  // frameDelay retraces after every centred frame, none in the grid pass.
  std::vector<int64_t> retraces;
  for (const auto& s : video_.shots) retraces.push_back(s.retraces);
  EXPECT_EQ(retraces, (std::vector<int64_t>{0, 3, 6, 9, 12, 15, 18, 18, 18}));
  EXPECT_EQ(video_.RetracesWaited(), 18);
}

// A record of 320 × 200 is centred at (0, 0); the largest block (16,382 words) holds
// 32,760 pixels, 102 full rows and a part of the next.
TEST_F(PacPlayback, FullScreenFrameIsDrawnAtTheOrigin) {
  PacFile pac;
  PacRecord r = SolidFrame(320, 200, 9);
  r.block = samples::SolidBlock(320, 200, 9);
  r.block.resize(16382);
  pac.records = {r};
  Play(1, pac);
  host::Screen want = WithCaption(Name17("SAMPLE"), 1);
  Box(want, 0, 0, 319, 101, 9);
  Box(want, 0, 102, 119, 102, 9);
  EXPECT_EQ(Diff(Shot(0), want), "");
  EXPECT_EQ(Diff(video_.screen(), host::Screen{}), "");  // black after the grid pass
}

// The grid: columns at 11, 110, 209; rows at 1 and 100 on the first page, 0 and 99
// on later pages; each frame moved by its own offsets; a pause and a clearing after
// every full page and once more at the end.
TEST_F(PacPlayback, GridPassPagesOfSixFrames) {
  struct GridCase {
    int frames;
    int64_t pauses;
  };
  for (GridCase c : {GridCase{7, 2}, GridCase{6, 2}, GridCase{5, 1}, GridCase{13, 3}}) {
    SCOPED_TRACE(c.frames);
    video_.shots.clear();
    video_.keyTests = 0;
    const int64_t idleBefore = video_.IdleIterations();
    PacFile pac;
    for (int f = 0; f < c.frames; ++f) {
      PacRecord r = SolidFrame(4, 3, static_cast<uint8_t>(10 + f), static_cast<int16_t>(1 + f));
      r.offsetX = static_cast<int16_t>(f);
      r.offsetY = static_cast<int16_t>(-f);
      pac.records.push_back(r);
    }
    player_.pagePause = 20000;
    Play(3, pac);
    ASSERT_EQ(video_.shots.size(), static_cast<size_t>(3 * c.frames));
    EXPECT_EQ(video_.keyTests, 1 + 3 * c.frames);

    host::Screen want;
    for (int f = 0; f < c.frames; ++f) {
      const int page = f / 6, cell = f % 6;
      if (cell == 0) want = host::Screen{};
      const int x = 11 + 99 * (cell % 3) + f;
      const int y = (page == 0 ? 1 : 0) + 99 * (cell / 3) - f;
      Box(want, x, y, x + 3, y + 2, static_cast<uint8_t>(10 + f));
      const auto& shot = video_.shots[2 * c.frames + f];
      EXPECT_EQ(Diff(shot.screen, want), "") << "grid frame " << f + 1;
      EXPECT_EQ(shot.idle - idleBefore, 20000 * page) << "grid frame " << f + 1;
    }
    EXPECT_EQ(video_.IdleIterations() - idleBefore, 20000 * c.pauses);
    EXPECT_EQ(Diff(video_.screen(), host::Screen{}), "");
  }
}

TEST_F(PacPlayback, NoFramesDrawsTheCaptionAndLeavesTheScreen) {
  for (int16_t count : {int16_t{0}, int16_t{-5}}) {
    video_.screen().pixels.fill(9);
    video_.keyTests = 0;
    PacFile pac;
    pac.name = "EMPTY";
    pac.frameCount = count;
    pac.records = {SolidFrame(8, 8, 3)};  // present, but not counted
    player_.pagePause = 100;
    Play(12, pac);
    EXPECT_TRUE(video_.shots.empty());
    EXPECT_EQ(video_.keyTests, 1);  // the one before the file is opened
    EXPECT_EQ(video_.IdleIterations(), 0);
    host::Screen want;
    want.pixels.fill(9);
    host::DrawText(want, 1, 2, 0, Name17("EMPTY") + "  12.pac", 1, 1);
    EXPECT_EQ(Diff(video_.screen(), want), "");
  }
}

TEST_F(PacPlayback, PaletteIsTheFilesLastBytes) {
  PacFile pac;
  pac.records = {SolidFrame(2, 2, 1)};
  pac.trailer = std::vector<uint8_t>(100, 0x3f);  // not read
  pac.palette.resize(768);
  for (int i = 0; i < 768; ++i) pac.palette[i] = static_cast<uint8_t>(i * 5);
  Play(2, pac);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(video_.screen().dac[i], (i * 5) & 63) << i;
}

// A file of exactly 768 bytes is all palette: its first 17 bytes are the name, the
// next two the frame count, and a frame record may follow inside it.
TEST_F(PacPlayback, FileOfExactlyThePaletteSize) {
  std::vector<uint8_t> bytes(768, 0);
  for (int i = 0; i < 17; ++i) bytes[i] = static_cast<uint8_t>('a' + i);
  bytes[17] = 1;  // one frame
  auto record = samples::EncodePacRecord(SolidFrame(3, 2, 44));
  std::copy(record.begin(), record.end(), bytes.begin() + 19);
  for (int i = 100; i < 768; ++i) bytes[i] = static_cast<uint8_t>(i);
  Write(5, bytes);
  ASSERT_TRUE(player::playPac(player_, 5));
  ASSERT_EQ(video_.shots.size(), 3u);
  host::Screen want = WithCaption("abcdefghijklmnopq", 5);
  Box(want, 158, 99, 160, 100, 44);  // (320 - 3) / 2 = 158.5 -> 158, (200 - 2) / 2 = 99
  EXPECT_EQ(Diff(Shot(0), want), "");
  for (int i = 0; i < 768; ++i) ASSERT_EQ(video_.screen().dac[i], bytes[i] & 63) << i;
}

// A block that is shorter than its own header asks for draws what is there; with N of
// 0 or 1 nothing at all. There is still a capture for each, and the erasing follows the
// record's sizes.
TEST_F(PacPlayback, ShortBlocksDrawWhatIsThere) {
  PacFile pac;
  PacRecord partial = SolidFrame(10, 10, 8);
  partial.block.resize(2 + 15);  // 30 of 100 pixels: three rows
  PacRecord none = SolidFrame(10, 10, 8);
  none.block = {9};  // N = 1
  PacRecord empty = SolidFrame(10, 10, 8);
  empty.block.clear();
  pac.records = {partial, none, empty};
  Play(6, pac);
  ASSERT_EQ(video_.shots.size(), 9u);
  host::Screen want = WithCaption(Name17("SAMPLE"), 6);
  Box(want, 155, 95, 164, 97, 8);
  EXPECT_EQ(Diff(Shot(0), want), "");
  Box(want, 155, 95, 165, 105, 0);
  EXPECT_EQ(Diff(Shot(1), want), "");
  EXPECT_EQ(Diff(Shot(2), want), "");
}

TEST_F(PacPlayback, MissingFileIsNotPlayed) {
  EXPECT_FALSE(player::playPac(player_, 9));
  EXPECT_EQ(video_.keyTests, 1);
}

// The records read at absolute positions: the read position of the next record, and
// the words the block buffer receives (N + 1, the last never from the file).
TEST_F(PacPlayback, ReadFrameFillsTheSlotAndTheBlockBuffer) {
  PacFile pac;
  PacRecord r;
  r.slot = 17;
  r.offsetY = -3;
  r.frameHeight = 7;
  r.offsetX = 4;
  r.frameWidth = -2;
  r.block = {1, 0, 0xBEEF};
  r.unused = 0x5555;
  pac.records = {r, SolidFrame(1, 1, 1, 32)};
  Write(8, samples::BuildPac(pac));
  ASSERT_TRUE(player::OpenPac(player_, 8));
  EXPECT_EQ(player::readFrame(player_), 17);
  const player::FrameSlot& slot = player_.frameSlots[17];
  EXPECT_EQ(slot.offsetY, -3);
  EXPECT_EQ(slot.frameHeight, 7);
  EXPECT_EQ(slot.offsetX, 4);
  EXPECT_EQ(slot.frameWidth, -2);
  EXPECT_EQ(slot.blockWords, 3);
  EXPECT_EQ(player_.blockBuffer, (std::vector<uint16_t>{1, 0, 0xBEEF, 0}));
  EXPECT_EQ(player_.readPosition, 19 + 2 * 3 + 16);
  EXPECT_EQ(player::readFrame(player_), 32);
}

struct StopCase {
  const char* what;
  std::vector<uint8_t> bytes;
  const char* message;
  int status;
};

std::vector<uint8_t> WithRecord(PacRecord r, std::optional<int16_t> frameCount = {}) {
  PacFile pac;
  pac.records = {r};
  pac.frameCount = frameCount;
  return samples::BuildPac(pac);
}

PacRecord Words(int32_t n) {
  PacRecord r = SolidFrame(2, 2, 1);
  r.blockWords = n;
  return r;
}

PacRecord InSlot(int16_t slot) {
  return SolidFrame(2, 2, 1, slot);
}

// A 768-byte file counting two frames; the first record's data runs past the end of
// the file, so the second record lies wholly behind it.
std::vector<uint8_t> RecordsPastTheEnd() {
  std::vector<uint8_t> bytes(768, 0);
  bytes[17] = 2;
  PacRecord r = SolidFrame(2, 2, 1);
  r.blockWords = 1000;
  auto record = samples::EncodePacRecord(r);
  std::copy(record.begin(), record.end() - 2, bytes.begin() + 19);
  return bytes;
}

TEST_F(PacPlayback, BadRecordsStopTheProgram) {
  const std::vector<StopCase> cases = {
      {"shorter than a palette", std::vector<uint8_t>(767, 0), "Bad record number", 63},
      {"empty file", {}, "Bad record number", 63},
      {"slot 0", WithRecord(InSlot(0)), "Subscript out of range", 9},
      {"slot 33", WithRecord(InSlot(33)), "Subscript out of range", 9},
      {"slot -1", WithRecord(InSlot(-1)), "Subscript out of range", 9},
      {"negative N", WithRecord(Words(-1)), "Subscript out of range", 9},
      {"N -32768", WithRecord(Words(-32768)), "Subscript out of range", 9},
      {"N below the 16-bit range", WithRecord(Words(-2000000000)), "Subscript out of range", 9},
      {"N 16383", WithRecord(Words(16383)), "Illegal function call", 5},
      {"N 32766", WithRecord(Words(32766)), "Illegal function call", 5},
      {"N above the 16-bit range", WithRecord(Words(2000000000)), "Illegal function call", 5},
      // Past the last record the bytes read as 0: slot 0.
      {"more frames than records", WithRecord(SolidFrame(2, 2, 1), 2), "Subscript out of range", 9},
      {"records past the end of the file", RecordsPastTheEnd(), "Subscript out of range", 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(1, c.bytes);
    try {
      player::playPac(player_, 1);
      ADD_FAILURE() << "played on";
    } catch (const host::Stop& stop) {
      EXPECT_EQ(stop.status, c.status);
      // The run-time error's text, then the file being read.
      EXPECT_EQ(stop.text,
                std::string(c.message) + "\n" + host::ProgramName() + ": while reading 1.PAC");
    }
  }
}

TEST_F(PacPlayback, LargestBlockIsRead) {
  PacFile pac;
  PacRecord r = SolidFrame(2, 2, 1);
  r.block.resize(16382, 0x0101);
  pac.records = {r};
  Play(1, pac);
  EXPECT_EQ(player_.blockBuffer.size(), 16383u);
  EXPECT_EQ(video_.shots.size(), 3u);
}

}  // namespace
