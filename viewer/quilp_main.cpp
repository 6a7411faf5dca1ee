#include "viewer/quilp_main.h"

#include <algorithm>
#include <cstdint>

#include "host/core/console.h"
#include "host/core/dos_files.h"
#include "host/core/exit_hooks.h"
#include "host/core/game_files.h"
#include "host/core/run_error.h"
#include "host/core/standard_options.h"
#include "host/core/version.h"
#include "host/video/video.h"
#include "sys2file/sys2file.h"
#include "viewer/command_tail.h"
#include "viewer/display_loop.h"
#include "viewer/viewer_state.h"
#include "viewer/wax_index.h"

namespace viewer {

namespace {

constexpr const char* kPaletteName = host::kPaletteFileName;

}  // namespace

const char* const kQuilpUsage =
    "Usage: quilp NAME.WAX\n"
    "Shows the frames of a WAX sprite file on a 320x200 256-colour screen, with the\n"
    "palette BEMYPAL.PAL of the current directory.\n"
    "Keys: Up next frame, Down previous frame, F12 screenshot (QUILPnnn.PNG), Escape ends.\n";

namespace {

// A message on the freshly cleared text screen, then a failure status.
[[noreturn]] void StopWith(const std::string& line) {
  host::Print(line + "\n");
  host::Exit(1);
}

}  // namespace

std::string TitleLine() {
  return std::string("QUILP - WAX sprite viewer, dfkit ") + host::DfkitVersion();
}

void RunQuilp(int argc, char** argv) {
  int16_t cpuClass = 0, mouseButtons = 0, cardId = 0, xmsKb = 0, xmsHandles = 0, videoKb = 0;
  sys2file::CheckSystem(cpuClass, mouseButtons, cardId, xmsKb, xmsHandles, videoKb,
                        sys2file::Verdict::kStopOnFailure);
  host::ClearScreen();

  QuilpState state;
  state.waxName = CommandTail(argc, argv);
  if (sys2file::FileExists(state.waxName) == 0) StopWith(state.waxName + " does not exist");
  if (sys2file::FileExists(kPaletteName) == 0)
    StopWith(std::string(kPaletteName) + " does not exist");

  host::InFile palette;
  if (!palette.Open(kPaletteName)) host::Fail(std::string("cannot read ") + kPaletteName);
  const std::vector<uint8_t> paletteBytes = palette.ReadZeroFilled(0, state.paletteBlock.size());
  std::copy(paletteBytes.begin(), paletteBytes.end(), state.paletteBlock.begin());
  palette.Close();

  host::InFile wax;
  if (!wax.Open(state.waxName)) host::Fail("cannot read " + state.waxName);
  const std::vector<uint8_t> firstBytes = wax.ReadZeroFilled(0, kFileBytes);
  wax.Close();
  {
    const std::vector<int32_t> fileLongs = LoadFileLongs(host::ByteView(firstBytes));
    if (!IndexWax(state, fileLongs)) host::RunTimeStop(host::RunError::kSubscriptOutOfRange);
  }

  host::Video& video = host::Video::Instance();
  RunDisplayLoop(state, video);
  video.SetTextMode();
  host::Print(TitleLine() + "\n");
  host::Exit(0);
}

}  // namespace viewer
