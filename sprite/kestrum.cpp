// kestrum: asks for a WAX file and writes the cell of every frame into an FME file of
// its own, one name asked for each frame.
#include "host/exit_hooks.h"
#include "sprite/tool_dialogue.h"
#include "sprite/wax_extract.h"

int main() {
  host::SetProgramName("kestrum");
  host::InstallSignalHandlers();
  sprite::ConsoleDialogue dialogue;
  sprite::Kestrum state;
  host::Exit(sprite::RunKestrum(state, dialogue));
}
