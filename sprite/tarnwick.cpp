// tarnwick: makes a new WAX file from an existing one, with the cell of every frame
// replaced by the cell of an FME file, one name asked for each frame.
#include "host/core/program_main.h"
#include "sprite/tool_dialogue.h"
#include "sprite/wax_rebuild.h"

constexpr const char* kUsage =
    "Usage: tarnwick\n"
    "Asks for an existing WAX file, a name for the new one, then an FME\n"
    "file for each frame, and writes each FME's cell over the frame's cell.\n"
    "Batch use: printf 'OLD.WAX\\nNEW.WAX\\nF1.FME\\nF2.FME\\n' | tarnwick\n";

int main(int argc, char** argv) {
  host::ProgramMain(argc, argv, "tarnwick", kUsage, [](int, char**) {
    sprite::ConsoleDialogue dialogue;
    sprite::Tarnwick state;
    sprite::WAX_Trace(state, dialogue);
    return 0;
  });
}
