// Linux only: a process in which the system makes no unnamed files, as on a file system
// without them, so that the tests reach the named temporary files of host::ReplacingFile.
#pragma once

namespace testing_support {

// From now on every open of an unnamed file (O_TMPFILE) by this process and the
// programs it starts fails with EOPNOTSUPP, the answer of a file system that has none.
// For a child process: it cannot be undone.
void RefuseUnnamedFiles();

}  // namespace testing_support
