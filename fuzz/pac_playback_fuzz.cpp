// One PAC file played whole (both centred passes and the grid pass) into an offscreen
// framebuffer. Run-time stops (thrown stops) are expected outcomes; anything else is a
// finding.
#include "fuzz/fuzz_support.h"
#include "host/core/program_main.h"
#include "player/pac_playback.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::ScratchWorkingDirectory();
  fuzzing::WriteScratchFile("1.PAC", data, size);
  fuzzing::OffscreenVideo video;
  player::Player state;
  state.video = &video;
  state.frameDelay = 2;
  state.pagePause = 3;
  try {
    player::playPac(state, 1);
  } catch (const host::Stop&) {
    // A run-time stop: the program ends with its message.
  }
  return 0;
}
