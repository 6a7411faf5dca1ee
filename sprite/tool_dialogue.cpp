#include "sprite/tool_dialogue.h"

#include <cstdio>

#include "host/core/console.h"
#include "host/core/exit_hooks.h"
#include "host/core/standard_streams.h"

namespace sprite {

void ConsoleDialogue::ClearScreen() {
  host::ClearScreen();
}
void ConsoleDialogue::Print(std::string_view text) {
  host::Print(text);
}
std::optional<std::string> ConsoleDialogue::ReadWord() {
  return host::ReadAnswer();
}
void ConsoleDialogue::WaitKey() {
  host::WaitKey();
}
bool ConsoleDialogue::Interactive() {
  return host::StdinIsTerminal();
}

void ConsoleDialogue::Tell(std::string_view message) {
  // The dialogue so far must stand on the screen before the message.
  host::FlushOutput(stdout);
  std::fprintf(stderr, "%s: %.*s\n", host::ProgramName().c_str(), static_cast<int>(message.size()),
               message.data());
}

void HeldMessages::NewScreen(Dialogue& dialogue) {
  dialogue.ClearScreen();
  TellAll(dialogue);
}

void HeldMessages::TellAll(Dialogue& dialogue) {
  for (const std::string& message : held_) dialogue.Tell(message);
  // Without this, the next NewScreen would tell the same messages again.
  held_.clear();
}

}  // namespace sprite
