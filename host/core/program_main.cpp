#include "host/core/program_main.h"

#include <cstdio>
#include <new>

#include "host/core/exit_hooks.h"
#include "host/core/standard_options.h"

namespace host {

Stop Failure(const std::string& message, int status) {
  return Stop{ProgramName() + ": " + message, status, StopStream::kStderr};
}

int ReportStop(const Stop& stop) {
  RunExitHooks();
  std::fflush(stdout);
  if (!stop.text.empty()) {
    std::FILE* out = stop.stream == StopStream::kStdout ? stdout : stderr;
    std::fprintf(out, "%s\n", stop.text.c_str());
  }
  return stop.status;
}

[[noreturn]] void ProgramMain(int argc, char** argv, const char* name, const char* usage,
                              const ProgramBody& body) {
  SetProgramName(name);
  if (AnswerStandardOptions(argc, argv, usage)) Exit(0);
  InstallSignalHandlers();
  int status = 0;
  try {
    status = body(argc, argv);
  } catch (const Stop& stop) {
    status = ReportStop(stop);
  } catch (const std::bad_alloc&) {
    // Whatever the program was building when memory ran out is freed by now.
    status = ReportStop(Failure("not enough memory for this run"));
  }
  Exit(status);
}

}  // namespace host
