#include "host/core/broken_pipes.h"

namespace host {

// Windows has no broken-pipe signal: a write to a pipe whose reader has gone fails by
// itself.
void IgnoreBrokenPipes() {}

}  // namespace host
