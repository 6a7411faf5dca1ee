// goblist: lists a GOB archive's directory and writes its entries out as files.
#include <cstdio>

#include "gob/gob_list.h"
#include "host/core/exit_hooks.h"
#include "host/core/standard_options.h"

int main(int argc, char** argv) {
  host::SetProgramName("goblist");
  host::AnswerStandardOptions(argc, argv,
                              "Usage: goblist ARCHIVE\n"
                              "Prints the directory of the GOB archive ARCHIVE and writes every\n"
                              "entry out as a file of the current directory.\n"
                              "Exit status: 0 after the whole directory, 255 after an error.\n");
  host::InstallSignalHandlers();
  host::Exit(goblist::RunGoblist(argc, argv, stdout));
}
