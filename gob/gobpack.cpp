// gobpack: writes GOB archives in the game's own layout and takes entries out of them.
#include "gob/gob_pack.h"
#include "host/core/program_main.h"

int main(int argc, char** argv) {
  host::ProgramMain(argc, argv, "gobpack", gobpack::kUsage, gobpack::RunGobpack);
}
