// waxdump: asks for a WAX file and prints its structure, record by record.
#include <string>

#include "host/core/console.h"
#include "host/core/dos_files.h"
#include "host/core/program_main.h"
#include "sprite/wax_dump.h"

constexpr const char* kUsage =
    "Usage: waxdump\n"
    "Asks for a WAX file and prints its structure record by record,\n"
    "pausing before each record on a terminal.\n"
    "Batch use: printf 'NAME.WAX\\n' | waxdump > dump.txt\n";

int main(int argc, char** argv) {
  host::ProgramMain(argc, argv, "waxdump", kUsage, [](int, char**) {
    host::ClearScreen();
    host::Print("What WAX do you want to load?\n");
    std::string name = host::ReadAnswerOrStop();
    host::ClearScreen();
    auto bytes = host::ReadWholeFile(name);
    if (!bytes) throw host::Failure("cannot open " + name + host::ReadProblemText(name));
    auto outside = sprite::DumpWax(*bytes);
    if (outside) throw host::Failure(sprite::DescribeOutside(*outside));
    return 0;
  });
}
