// Every way out of a program (normal end, error stop, Ctrl-C and other signals) passes
// through here, so that the terminal, the text screen and unfinished output files are
// put right in one place.
#pragma once

#include <cstdio>
#include <string>

namespace host {

// Name used at the start of the toolkit's own messages ("waxdump: ...").
void SetProgramName(const std::string& name);
const std::string& ProgramName();

// A hook run at every way out, newest first. Hooks registered with signal_safe run on
// a signal too, so they may only do async-signal-safe work (write, tcsetattr, unlink).
// A hook already registered is not added again. There is room for 16 hooks; one more
// throws the Stop "NAME: more than 16 exit hooks".
using ExitHook = void (*)();
void AddExitHook(ExitHook hook, bool signal_safe);

// Runs the hooks, flushes standard output and ends with the status. For ProgramMain:
// a routine returns a status or throws a Stop instead.
[[noreturn]] void Exit(int status);

// Runs the hooks without ending; used before a message that must appear on a
// restored screen.
void RunExitHooks();

// Runs the signal-safe hooks, newest first, without removing them: what a signal
// handler does before the signal ends the process.
void RunSignalSafeExitHooks();

// Installs the handlers for SIGINT, SIGTERM, SIGHUP and SIGQUIT (once).
void InstallSignalHandlers();

// A write to a closed pipe fails with an error instead of ending the program, for a
// program that reports its own write failures.
void IgnoreBrokenPipes();
// For a stream whose writes failed: true when it is a pipe (or socket) whose reader has
// gone, found without writing a byte (Windows is asked with a write of none, which a
// reader could take for the end of its input, so the stream must be failing already).
bool ReaderHasGone(std::FILE* stream);

// Throws the Stop "waxdump: <message>" on standard error with the status (the same as
// throw Failure(message, status), for code not yet written that way).
[[noreturn]] void Fail(const std::string& message, int status = 1);

}  // namespace host
