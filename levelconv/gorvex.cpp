// gorvex: converts the geometry of a DOOM map to the DF level file secbase.lev.
#include <string>
#include <vector>

#include "host/core/exit_hooks.h"
#include "host/core/program_main.h"
#include "levelconv/gorvex_front.h"
#include "levelconv/gorvex_run.h"

int main(int argc, char** argv) {
  host::ProgramMain(argc, argv, "gorvex", levelconv::kUsageText, [](int argc, char** argv) {
    // Standard output carries only messages and progress: a reader that goes away (a
    // closed pipe) must not end the conversion half-way.
    host::IgnoreBrokenPipes();
    levelconv::Gorvex g;
    return levelconv::RunGorvex(g, std::vector<std::string>(argv + 1, argv + argc));
  });
}
