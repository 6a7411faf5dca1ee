// kestrum: asks for a WAX file and writes the cell of every frame into an FME file of
// its own, one name asked for each frame.
#include "host/core/program_main.h"
#include "sprite/tool_dialogue.h"
#include "sprite/wax_extract.h"

constexpr const char* kUsage =
    "Usage: kestrum\n"
    "Asks for a WAX file, then for a name for each of its frames, and\n"
    "writes each frame's cell into an FME file of that name.\n"
    "Batch use: printf 'NAME.WAX\\nF1.FME\\nF2.FME\\n' | kestrum\n";

int main(int argc, char** argv) {
  host::ProgramMain(argc, argv, "kestrum", kUsage, [](int, char**) {
    sprite::ConsoleDialogue dialogue;
    sprite::Kestrum state;
    sprite::RunKestrum(state, dialogue);
    return 0;
  });
}
