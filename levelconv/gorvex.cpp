// gorvex: converts the geometry of a DOOM map to the DF level file secbase.lev.
#include <csignal>

#include "host/core/exit_hooks.h"
#include "host/core/standard_options.h"
#include "levelconv/gorvex_run.h"
#include "levelconv/wad_reading.h"

int main(int argc, char** argv) {
  host::SetProgramName("gorvex");
  host::AnswerStandardOptions(argc, argv, levelconv::kUsageText);
  host::InstallSignalHandlers();
  // Standard output carries only messages and progress: a reader that goes away (a
  // closed pipe) must not end the conversion half-way.
  std::signal(SIGPIPE, SIG_IGN);
  levelconv::Gorvex g;
  host::Exit(levelconv::RunGorvex(g, levelconv::CommandTail(argc, argv)));
}
