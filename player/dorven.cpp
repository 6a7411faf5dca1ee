// dorven: plays 1.PAC .. 200.PAC of the current directory over and over until a key.
#include "host/core/program_main.h"
#include "host/video/test_settings.h"
#include "player/dorven_startup.h"

constexpr const char* kUsage =
    "Usage: dorven\n"
    "Plays the animation files 1.PAC to 200.PAC of the current\n"
    "directory, each twice centred and once as pages of 3 x 2\n"
    "frames, over and over; any key ends it. Needs BEMYPAL.PAL;\n"
    "DORVEN.CFG may give the frame delay (retraces) and the page\n"
    "pause (idle-loop iterations).\n";

int main(int argc, char** argv) {
  host::ProgramMain(argc, argv, "dorven", kUsage, [](int, char**) -> int {
    // The settings are read before the Player is made. The state lives inside this lambda, so
    // references that RunDorven takes to it are good only until the lambda ends.
    const host::TestSettings settings = host::ReadTestSettings();
    player::Player state;
    player::RunDorven(state, settings);
  });
}
