// The console as a Windows program finds it, set up once at the start (windows_signals
// .cpp): Windows build only.
#pragma once

namespace host {

// When standard output or standard error is a console: its output code page becomes
// UTF-8 and its processing of escape sequences is switched on where the console grants
// it (kDecline stands for a console that does not, for tests); where it is not on, the
// console's functions clear and colour. The modes are put back by the exit hooks, the
// code page at the end of the run. Only the first call counts.
enum class ConsoleSequences { kOffer, kDecline };
void PrepareConsole(ConsoleSequences sequences = ConsoleSequences::kOffer);
// Puts the console's own output code page back: for a way out that ends the process
// without the end of a run (the console's events).
void RestoreCodePage();

}  // namespace host
