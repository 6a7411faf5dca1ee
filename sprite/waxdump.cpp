// waxdump: asks for a WAX file and prints its structure, record by record.
#include <string>

#include "host/core/console.h"
#include "host/core/dos_files.h"
#include "host/core/exit_hooks.h"
#include "host/core/standard_options.h"
#include "sprite/wax_dump.h"

int main(int argc, char** argv) {
  host::SetProgramName("waxdump");
  host::AnswerStandardOptions(argc, argv,
                              "Usage: waxdump\n"
                              "Asks for a WAX file and prints its structure record by record,\n"
                              "pausing before each record on a terminal.\n"
                              "Batch use: printf 'NAME.WAX\\n' | waxdump > dump.txt\n");
  host::InstallSignalHandlers();
  host::ClearScreen();
  host::Print("What WAX do you want to load?\n");
  std::string name = host::ReadWordOrStop();
  host::ClearScreen();
  auto bytes = host::ReadWholeFile(name);
  if (!bytes) host::Fail("cannot open " + name);
  auto outside = sprite::DumpWax(*bytes);
  if (outside) host::Fail(sprite::DescribeOutside(*outside));
  host::Exit(0);
}
