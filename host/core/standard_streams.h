// The end of every program's output: what it printed must have reached its standard
// output and standard error, or the run did not do its job.
#pragma once

#include <cstdio>

namespace host {

// Flushes the stream, as before a message on standard error that must follow what was
// printed. A failed flush of standard output drops what was buffered, so its reason is
// kept here for FinishStandardStreams.
void FlushOutput(std::FILE* stream);

// Flushes standard output and standard error and returns the status the program ends
// with: status itself when both took everything; otherwise, after "NAME: cannot write
// standard output: REASON" on standard error, status 1 (or status when it already
// reports a failure). A pipe whose reader has gone is not a failure: a filter whose
// reader stopped listening ends quietly (where the system's broken-pipe signal is not
// ignored, it has ended the program already, as it does every filter).
int FinishStandardStreams(int status);

}  // namespace host
