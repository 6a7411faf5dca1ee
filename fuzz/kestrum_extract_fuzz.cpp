// kestrum on any WAX file: the frame walk, the cell spans and the FME files written in
// a scratch directory. Only the names answered may appear there, each an FME file that
// starts with its 32-byte frame record.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "host/core/byte_reader.h"
#include "host/core/dos_files.h"
#include "host/core/program_main.h"
#include "sprite/wax_extract.h"
#include "tests/support/scripted_dialogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = fuzzing::ScratchWorkingDirectory();
  fuzzing::CleanScratch();
  fuzzing::WriteScratchFile("S.WAX", data, size);
  std::vector<std::string> answers = {"S.WAX"};
  std::set<std::string> allowed = {"S.WAX"};
  for (int i = 1; i <= 64; ++i) {
    answers.push_back("F" + std::to_string(i) + ".FME");
    allowed.insert(answers.back());
  }
  testing_support::ScriptedDialogue dialogue(answers);
  sprite::Kestrum state;
  try {
    sprite::RunKestrum(state, dialogue);
  } catch (const host::Stop&) {
  }
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (allowed.count(name) == 0) __builtin_trap();
    if (name == "S.WAX") continue;
    auto fme = host::ReadWholeFile(name);
    if (!fme || fme->size() < 32 || host::ByteView(*fme).I32(12) != 32) __builtin_trap();
  }
  return 0;
}
