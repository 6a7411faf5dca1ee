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
Hook hooks[kMaxHooks];
volatile sig_atomic_t hook_count = 0;
bool handlers_installed = false;

std::string& NameStorage() {
  static std::string name = "dfkit";
  return name;
}

void OnSignal(int sig) {
  for (int i = hook_count - 1; i >= 0; --i)
    if (hooks[i].signal_safe) hooks[i].fn();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

void SetProgramName(const std::string& name) { NameStorage() = name; }
const std::string& ProgramName() { return NameStorage(); }

void AddExitHook(ExitHook hook, bool signal_safe) {
  for (int i = 0; i < hook_count; ++i)
    if (hooks[i].fn == hook) return;
  if (hook_count < kMaxHooks) {
    hooks[hook_count] = {hook, signal_safe};
    hook_count = hook_count + 1;
  }
  InstallSignalHandlers();
}

void RunExitHooks() {
  // Each hook runs once: they are removed as they run.
  while (hook_count > 0) {
    hook_count = hook_count - 1;
    hooks[hook_count].fn();
  }
}

[[noreturn]] void Exit(int status) {
  RunExitHooks();
  std::fflush(stdout);
  std::exit(status);
}

void InstallSignalHandlers() {
  if (handlers_installed) return;
  handlers_installed = true;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
}

[[noreturn]] void Fail(const std::string& message, int status) {
  throw Failure(message, status);
}

}  // namespace host
