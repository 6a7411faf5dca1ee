#include "support/in_process.h"

#include <filesystem>
#include <memory>

#include "host/core/exit_hooks.h"
#include "host/core/program_main.h"

namespace testing_support {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Puts the working directory back however the body ends.
struct WorkingDirectory {
  explicit WorkingDirectory(const std::string& cwd) {
    if (!cwd.empty()) std::filesystem::current_path(cwd);
  }
  ~WorkingDirectory() { std::filesystem::current_path(before); }
  const std::filesystem::path before = std::filesystem::current_path();
};

std::string Contents(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
  return text;
}

}  // namespace

RunResult RunInProcess(const std::string& programName, const std::string& cwd,
                       const InProcessBody& body) {
  host::SetProgramName(programName);
  File out(std::tmpfile(), std::fclose), err(std::tmpfile(), std::fclose);
  RunResult result;
  try {
    WorkingDirectory in(cwd);
    result.status = body(out.get(), err.get());
  } catch (const host::Stop& stop) {
    if (!stop.text.empty())
      std::fprintf(stop.stream == host::StopStream::kStdout ? out.get() : err.get(), "%s\n",
                   stop.text.c_str());
    result.status = stop.status;
  }
  result.out = Contents(out.get());
  result.err = Contents(err.get());
  return result;
}

}  // namespace testing_support
