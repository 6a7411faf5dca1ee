// quilp on any WAX file: the start-up indexing, then the display loop drawing a few
// frames (steps forward, wrapping round a short list) into an offscreen framebuffer.
#include "fuzz/fuzz_support.h"
#include "host/core/dos_files.h"
#include "host/core/program_main.h"
#include "viewer/display_loop.h"
#include "viewer/wax_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = fuzzing::ScratchWorkingDirectory();
  fuzzing::WriteScratchFile("S.WAX", data, size);
  viewer::QuilpState state;
  state.waxName = dir + "/S.WAX";
  host::InFile wax;
  if (!wax.Open(state.waxName)) __builtin_trap();
  const std::vector<uint8_t> firstBytes = wax.ReadZeroFilled(0, viewer::kFileBytes);
  wax.Close();
  if (!viewer::IndexWax(state, viewer::LoadFileLongs(host::ByteView(firstBytes)))) return 0;
  fuzzing::OffscreenVideo video;
  video.keyLimit = 4;
  try {
    viewer::RunDisplayLoop(state, video);
  } catch (const host::Stop&) {
    // A run-time stop: the program ends with its message.
  }
  return 0;
}
