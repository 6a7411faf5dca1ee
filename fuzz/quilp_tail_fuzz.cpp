// quilp's command tail on any arguments: the input's NUL bytes separate them.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "viewer/command_tail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words(1, "quilp");
  // Even an empty input thus passes one argument, an empty one.
  words.emplace_back();
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      words.emplace_back();
    else
      words.back() += static_cast<char>(data[i]);
  }
  std::vector<const char*> argv;
  // Pointers are taken once words is complete, as growing it could move the strings.
  for (const auto& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  std::string name = viewer::CommandTail(static_cast<int>(words.size()), argv.data());
  // With k NULs, k + 1 words hold size - k characters; one separator each makes size + 1.
  if (name.size() > size + 1) __builtin_trap();
  return 0;
}
