#include "host/core/standard_streams.h"

#include <cerrno>
#include <system_error>

#include "host/core/exit_hooks.h"

namespace host {
namespace {

// The reason of the first flush of standard output that failed, 0 while none has.
int stdout_reason = 0;

// 0 when the stream took everything; otherwise the system's reason (-1 when the
// stream's error flag is set but the reason is not known).
int StreamFailure(std::FILE* stream) {
  errno = 0;
  if (std::fflush(stream) != 0) {
    const int reason = errno != 0 ? errno : -1;
    if (stream == stdout && stdout_reason == 0) stdout_reason = reason;
    return reason;
  }
  if (!std::ferror(stream)) return 0;
  return stream == stdout && stdout_reason != 0 ? stdout_reason : -1;
}

}  // namespace

void FlushOutput(std::FILE* stream) {
  StreamFailure(stream);
}

int FinishStandardStreams(int status) {
  const int out = StreamFailure(stdout);
  if (out != 0 && out != EPIPE && !ReaderHasGone(stdout)) {
    std::fprintf(stderr, "%s: cannot write standard output%s%s\n", ProgramName().c_str(),
                 out > 0 ? ": " : "", out > 0 ? std::generic_category().message(out).c_str() : "");
    if (status == 0) status = 1;
  }
  const int err = StreamFailure(stderr);
  if (err != 0 && err != EPIPE && !ReaderHasGone(stderr) && status == 0) status = 1;
  return status;
}

}  // namespace host
