#include <poll.h>
#include <signal.h>
#include <sys/stat.h>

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

bool ReaderHasGone(std::FILE* stream) {
  struct stat st;
  const int fd = ::fileno(stream);
  if (fd < 0 || ::fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)))
    return false;
  // The writing end of a pipe without a reader polls as an error; a socket whose peer
  // has gone, as hung up.
  struct pollfd out = {fd, POLLOUT, 0};
  return ::poll(&out, 1, 0) > 0 && (out.revents & (POLLERR | POLLHUP)) != 0;
}

}  // namespace host
