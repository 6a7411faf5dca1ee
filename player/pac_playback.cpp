/*
 * Plays one PAC file: playPac opens it, sets its palette, runs the centred pass twice and the grid
 * pass once, then closes it. Each pass puts readPosition back to the first record and reads the
 * frames anew, since the block buffer holds just one image and has to be drawn before the next
 * readFrame. Keys are tested before the file is opened and before each frame; a key leaves through
 * the Stop that endPlayer throws, which unwinds the running loops.
 */
#include "player/pac_playback.h"

#include "host/core/console.h"
#include "host/core/nearest_even.h"
#include "host/core/program_main.h"
#include "host/video/screen.h"
#include "host/video/video.h"
#include "player/pac_file.h"

namespace player {
namespace {

constexpr int kCopyMode = 1;
constexpr uint8_t kBlack = 0;
constexpr uint8_t kCaptionColour = 2;

int32_t Round(double value) {
  return static_cast<int32_t>(host::NearestEven(value));
}

// The box reaches past the screen on purpose: clipping makes it the whole screen.
void ClearPage(host::Screen& screen) {
  host::FilledBox(screen, kCopyMode, kBlack, 0, 0, 639, 479);
}

void PutFrame(Player& player, int32_t x, int32_t y) {
  host::Screen& screen = player.video->screen();
  // The last of the N + 1 words was never read from the file.
  host::PutBlock(screen, kCopyMode, x, y, player.blockBuffer.data(),
                 player.blockBuffer.empty() ? 0 : player.blockBuffer.size() - 1);
  player.video->Capture();
}

}  // namespace

std::string Caption(const Player& player, int fileNumber) {
  // The name is taken at its full 17 bytes, zero bytes included, so the caption for file 7 has 17
  // + 3 + 4 = 24 characters.
  std::string caption(player.pacName.begin(), player.pacName.end());
  caption += "  " + std::to_string(fileNumber) + ".pac";
  return caption;
}

void PrintTitle() {
  host::SetTextColour(3);
  host::SetCursor(1, 1);
  host::Print(kTitle);
  host::Print("\n");
}

void testKey(Player& player) {
  if (player.video->PollKey()) endPlayer(player);
}

[[noreturn]] void endPlayer(Player& player) {
  player.pacFile.Close();
  player.video->SetTextMode();
  player.video->WaitRetraces(5);
  PrintTitle();
  throw host::Stop{"", 0, host::StopStream::kStdout};
}

void CentredPass(Player& player, int fileNumber) {
  host::Screen& screen = player.video->screen();
  host::DrawText(screen, kCopyMode, kCaptionColour, kBlack, Caption(player, fileNumber), 1, 1);
  player.readPosition = kFirstRecordOffset;
  // Tested after the caption is drawn, so a file without frames still shows it.
  if (player.frameCount <= 0) return;
  // The box of the previous frame is kept as values, not as a reference to its slot, because the
  // next record may load the same slot and overwrite the size before the erase.
  double px = 0, py = 0;
  int pw = 0, ph = 0;
  for (int j = 1; j <= player.frameCount; ++j) {
    testKey(player);
    const FrameSlot& frame = player.frameSlots[readFrame(player)];
    // Centres on 320 × 200: a frame of 101 × 50 gives x = 109.5 and y = 75, and Round settles the
    // half.
    double x = (320.0 - frame.frameWidth) / 2;
    double y = (200.0 - frame.frameHeight) / 2;
    if (j > 1)
      host::FilledBox(screen, kCopyMode, kBlack, Round(px), Round(py), Round(px + pw),
                      Round(py + ph));
    PutFrame(player, Round(x), Round(y));
    player.video->WaitRetraces(player.frameDelay);
    px = x;
    py = y;
    pw = frame.frameWidth;
    ph = frame.frameHeight;
  }
  ClearPage(screen);
}

void GridPass(Player& player) {
  host::Screen& screen = player.video->screen();
  // The first page starts one row lower than the later ones.
  int32_t gx = 11, gy = 1;
  player.readPosition = kFirstRecordOffset;
  if (player.frameCount <= 0) return;
  for (int j = 1; j <= player.frameCount; ++j) {
    testKey(player);
    const FrameSlot& frame = player.frameSlots[readFrame(player)];
    PutFrame(player, frame.offsetX + gx, frame.offsetY + gy);
    gx += 99;
    // gx runs 11, 110, 209 and wraps at 308, giving three columns. gy runs 1, 100 and turns the
    // page at 199; later pages run 0, 99 and turn at 198, so they have two rows as well.
    if (gx > 295) {
      gy += 99;
      if (gy > 196) {
        player.video->IdleLoop(player.pagePause);
        ClearPage(screen);
        gy = 0;
      }
      gx = 11;
    }
  }
  // Holds a last page that is not full. After exactly 6 frames the loop has already paused and
  // cleared, and this pause runs over an empty page.
  player.video->IdleLoop(player.pagePause);
  ClearPage(screen);
}

// True means only that the file was opened and played through, even with no frames; PlayForever
// therefore looks at frameCount too.
bool playPac(Player& player, int fileNumber) {
  testKey(player);
  if (!OpenPac(player, fileNumber)) return false;
  auto palette = ReadPacPalette(player);
  host::SetPaletteRange(player.video->screen(), 0, 255, palette.data(), palette.size());
  CentredPass(player, fileNumber);
  CentredPass(player, fileNumber);
  GridPass(player);
  player.pacFile.Close();
  return true;
}

}  // namespace player
