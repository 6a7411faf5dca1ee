/*
 * Ignores SIGPIPE, so that a write to a closed pipe fails with EPIPE.
 */
#include <csignal>

#include "host/core/broken_pipes.h"

namespace host {

void IgnoreBrokenPipes() {
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace host
