// goblist: lists a GOB archive's directory and writes its entries out as files.
#include "gob/gob_list.h"
#include "host/core/program_main.h"

constexpr const char* kUsage =
    "Usage: goblist ARCHIVE\n"
    "Prints the directory of the GOB archive ARCHIVE and writes every\n"
    "entry out as a file of the current directory.\n"
    "Exit status: 0 when every entry was extracted whole, 1 when an entry was\n"
    "skipped or cut short (each named on standard error), 255 after an error.\n";

int main(int argc, char** argv) {
  host::ProgramMain(argc, argv, "goblist", kUsage, goblist::RunGoblist);
}
