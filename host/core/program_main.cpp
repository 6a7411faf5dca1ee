#include "host/core/program_main.h"

#include <cstdio>

#include "host/core/exit_hooks.h"
#include "host/core/standard_options.h"
#include "host/core/wildcard_arguments.h"
#include "host/core/standard_streams.h"

namespace host {

Stop Failure(const std::string& message, int status) {
  return Stop{ProgramName() + ": " + message, status, StopStream::kStderr};
}

int ReportStop(const Stop& stop) {
  RunExitHooks();
  FlushOutput(stdout);
  if (!stop.text.empty()) {
    std::FILE* out = stop.stream == StopStream::kStdout ? stdout : stderr;
    std::fprintf(out, "%s\n", stop.text.c_str());
  }
  return stop.status;
}

[[noreturn]] void ProgramMain(int argc, char** argv, const char* name, const char* usage,
                              const ProgramBody& body) {
  SetProgramName(name);
  if (AnswerStandardOptions(argc, argv, usage)) Exit(FinishStandardStreams(0));
  InstallSignalHandlers();
  int status = 0;
  try {
    ExpandWildcardArguments(argc, argv);
    status = body(argc, argv);
  } catch (const Stop& stop) {
    status = ReportStop(stop);
  }
  // The exit hooks may still print (the terminal put back): they run first.
  RunExitHooks();
  Exit(FinishStandardStreams(status));
}

}  // namespace host
