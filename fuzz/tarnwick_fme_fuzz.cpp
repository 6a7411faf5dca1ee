// tarnwick's rebuild on any WAX and any FME: the FME's header and size checks and the
// transfer into the new file. The input is a 2-byte length, that many WAX bytes, then
// the FME. Every frame is answered with the same FME. A run that fails leaves no new
// file; a run that completes leaves one exactly as long as the existing WAX.
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "host/core/program_main.h"
#include "sprite/wax_rebuild.h"
#include "tests/support/scripted_dialogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string& dir = fuzzing::ScratchWorkingDirectory();
  fuzzing::CleanScratch();
  size_t waxSize = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
  fuzzing::WriteScratchFile("OLD.WAX", data + 2, waxSize);
  fuzzing::WriteScratchFile("NEW.FME", data + 2 + waxSize, size - 2 - waxSize);
  std::vector<std::string> answers = {"OLD.WAX", "NEW.WAX"};
  answers.resize(answers.size() + 64, "NEW.FME");
  testing_support::ScriptedDialogue dialogue(answers);
  sprite::Tarnwick state;
  int status = 0;
  try {
    sprite::WAX_Trace(state, dialogue);
  } catch (const host::Stop& stop) {
    status = stop.status;
  }
  std::error_code ec;
  bool made = std::filesystem::exists(dir + "/NEW.WAX", ec);
  if (status != 0 && made) __builtin_trap();
  if (status == 0 && (!made || std::filesystem::file_size(dir + "/NEW.WAX", ec) != waxSize))
    __builtin_trap();
  return 0;
}
