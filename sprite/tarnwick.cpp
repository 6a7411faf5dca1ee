// tarnwick: makes a new WAX file from an existing one, with the cell of every frame
// replaced by the cell of an FME file, one name asked for each frame.
#include "host/core/exit_hooks.h"
#include "host/core/standard_options.h"
#include "sprite/tool_dialogue.h"
#include "sprite/wax_rebuild.h"

int main(int argc, char** argv) {
  host::SetProgramName("tarnwick");
  host::AnswerStandardOptions(
      argc, argv,
      "Usage: tarnwick\n"
      "Asks for an existing WAX file, a name for the new one, then an FME\n"
      "file for each frame, and writes each FME's cell over the frame's cell.\n"
      "Batch use: printf 'OLD.WAX\\nNEW.WAX\\nF1.FME\\nF2.FME\\n' | tarnwick\n");
  host::InstallSignalHandlers();
  sprite::ConsoleDialogue dialogue;
  sprite::Tarnwick state;
  host::Exit(sprite::WAX_Trace(state, dialogue));
}
