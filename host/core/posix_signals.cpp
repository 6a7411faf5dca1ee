/*
 * Makes the usual ending signals run the exit hooks and then end the program by the same signal,
 * so that its parent sees which one it was.
 */
#include <signal.h>

#include "host/core/exit_hooks.h"

namespace host {
namespace {

bool handlers_installed = false;

void OnSignal(int sig) {
  // The signal raised below stays blocked until this handler returns, and only then takes its
  // default action.
  RunSignalSafeExitHooks();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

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

void IgnoreBrokenPipes() {
  ::signal(SIGPIPE, SIG_IGN);
}

}  // namespace host
