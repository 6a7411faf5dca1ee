#include "viewer/display_loop.h"

#include "host/core/program_main.h"
#include "host/core/stop_while_reading.h"
#include "viewer/cell_draw.h"
#include "viewer/screenshot.h"

namespace viewer {

namespace {

constexpr uint8_t kTextColour = 15;
constexpr uint8_t kTextBackground = 0;
constexpr int kCopyMode = 1;

// to_string supplies the minus sign itself, so only other numbers get the blank: 7 gives " 7".
std::string Number(int32_t n) {
  return (n < 0 ? "" : " ") + std::to_string(n);
}

}  // namespace

std::string FrameLine(int32_t frame, int32_t nFrames) {
  return "Frame " + Number(frame) + " of " + Number(nFrames) + "  ";
}

void DrawPass(QuilpState& state, host::Screen& screen, const host::InFile& wax) {
  host::DrawText(screen, kCopyMode, kTextColour, kTextBackground, "Viewing " + state.waxName, 1,
                 185);
  state.currentCell = host::WhileReading(state.waxName, [&] {
    return DrawCell(screen, wax, state.FrameAt(state.currentFrame).pCell);
  });
  host::DrawText(screen, kCopyMode, kTextColour, kTextBackground,
                 FrameLine(state.currentFrame, state.nFrames()), 1, 1);
}

bool ActOnKey(QuilpState& state, host::Screen& screen, int key) {
  switch (key) {
    case host::kKeyEscape:
      return false;
    case host::kKeyUp:
      // Clearing matters because the next cell may be smaller or have transparent runs, which
      // would leave the old picture showing.
      host::FillScreen(screen, 0);
      // Frames count from 1: of 5 frames, 5 steps to 1, and Down from 1 goes to 5.
      state.currentFrame = state.currentFrame >= state.nFrames() ? 1 : state.currentFrame + 1;
      return true;
    case host::kKeyDown:
      host::FillScreen(screen, 0);
      state.currentFrame = state.currentFrame <= 1 ? state.nFrames() : state.currentFrame - 1;
      return true;
    default:
      return true;
  }
}

void RunDisplayLoop(QuilpState& state, host::Video& video) {
  video.SetGraphicsMode();
  host::SetPaletteRange(video.screen(), 0, 255, state.paletteBlock.data(),
                        state.paletteBlock.size());
  host::InFile wax;
  if (host::FileResult opened = wax.Open(state.waxName); !opened) {
    video.SetTextMode();
    throw host::Failure("cannot read " + state.waxName + host::ReasonText(opened.error));
  }
  state.currentFrame = 1;
  for (;;) {
    DrawPass(state, video.screen(), wax);
    const int key = video.WaitKey();
    if (key == host::kKeyF12) SaveScreenshot(video.screen());
    if (!ActOnKey(state, video.screen(), key)) break;
  }
  wax.Close();
}

}  // namespace viewer
