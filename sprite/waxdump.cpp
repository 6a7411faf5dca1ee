// waxdump: asks for a WAX file and prints its structure, record by record.
#include <string>

#include "host/console.h"
#include "host/dos_files.h"
#include "host/exit_hooks.h"
#include "sprite/wax_dump.h"

int main() {
  host::SetProgramName("waxdump");
  host::InstallSignalHandlers();
  host::ClearScreen();
  host::Print("What WAX do you want to load?\n");
  std::string name = host::ReadWordOrStop();
  host::ClearScreen();
  auto bytes = host::ReadWholeFile(name);
  if (!bytes) host::Fail("cannot open " + name);
  auto outside = sprite::DumpWax(*bytes);
  if (outside)
    host::Fail(std::string("the ") + sprite::RecordKindName(outside->kind) + " record at offset " +
               std::to_string(outside->offset) + " lies outside the file");
  host::Exit(0);
}
