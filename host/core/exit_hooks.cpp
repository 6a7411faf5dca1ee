#include "host/core/exit_hooks.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "host/core/program_main.h"

namespace host {
namespace {

constexpr int kMaxHooks = 16;
struct Hook {
  ExitHook fn;
  bool signal_safe;
};
// Fixed storage, so that a signal handler can walk it without allocation.
Hook hooks[kMaxHooks];
volatile sig_atomic_t hook_count = 0;

std::string& NameStorage() {
  static std::string name = "dfkit";
  return name;
}

}  // namespace

void SetProgramName(const std::string& name) {
  NameStorage() = name;
}
const std::string& ProgramName() {
  return NameStorage();
}

void AddExitHook(ExitHook hook, bool signal_safe) {
  for (int i = 0; i < hook_count; ++i)
    if (hooks[i].fn == hook) return;
  // A hook that found no place would leave a terminal or a temporary file unrestored
  // on the way out: better to stop now and say so.
  if (hook_count == kMaxHooks)
    throw Failure("more than " + std::to_string(kMaxHooks) + " exit hooks");
  hooks[hook_count] = {hook, signal_safe};
  hook_count = hook_count + 1;
  InstallSignalHandlers();
}

void RunExitHooks() {
  // Each hook runs once: they are removed as they run.
  while (hook_count > 0) {
    hook_count = hook_count - 1;
    hooks[hook_count].fn();
  }
}

void RunSignalSafeExitHooks() {
  for (int i = hook_count - 1; i >= 0; --i)
    if (hooks[i].signal_safe) hooks[i].fn();
}

[[noreturn]] void Exit(int status) {
  RunExitHooks();
  std::fflush(stdout);
  std::exit(status);
}

[[noreturn]] void Fail(const std::string& message, int status) {
  throw Failure(message, status);
}

}  // namespace host
