// For programs whose standard output carries only messages: a reader of that output
// that goes away (a closed pipe) must not end the program. Writes to it then fail
// quietly instead.
#pragma once

namespace host {

void IgnoreBrokenPipes();

}  // namespace host
