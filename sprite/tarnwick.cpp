// tarnwick: makes a new WAX file from an existing one, with the cell of every frame
// replaced by the cell of an FME file, one name asked for each frame.
#include "host/exit_hooks.h"
#include "sprite/tool_dialogue.h"
#include "sprite/wax_rebuild.h"

int main() {
  host::SetProgramName("tarnwick");
  host::InstallSignalHandlers();
  sprite::ConsoleDialogue dialogue;
  sprite::Tarnwick state;
  host::Exit(sprite::WAX_Trace(state, dialogue));
}
