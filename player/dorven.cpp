// dorven: plays 1.PAC .. 200.PAC of the current directory over and over until a key.
#include "host/core/exit_hooks.h"
#include "host/core/standard_options.h"
#include "player/dorven_startup.h"

int main(int argc, char** argv) {
  host::SetProgramName("dorven");
  host::AnswerStandardOptions(argc, argv,
                              "Usage: dorven\n"
                              "Plays the animation files 1.PAC to 200.PAC of the current\n"
                              "directory, each twice centred and once as pages of 3 x 2\n"
                              "frames, over and over; any key ends it. Needs BEMYPAL.PAL;\n"
                              "DORVEN.CFG may give the frame delay (retraces) and the page\n"
                              "pause (idle-loop iterations).\n");
  host::InstallSignalHandlers();
  static player::Player state;
  player::RunDorven(state);
}
