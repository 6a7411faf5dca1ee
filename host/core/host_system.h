// Small questions and settings of the process's host system that have a different call
// on each operating system.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// The memory a new program could get, in kB (0 when the host does not say).
int64_t HostFreeKb();

// Makes the directory; true when it exists afterwards. On failure, error says why.
bool MakeDirectory(const std::string& path, std::string& error);

// The number of this process.
int64_t ProcessId();

// Removes a file (nothing when it is not there).
void RemoveFile(const std::string& path);

// Gives the file from the name to, which must not exist yet: an existing file of that
// name is never replaced, not even one that appears meanwhile.
enum class MoveResult { kMoved, kTargetExists, kFailed };
MoveResult MoveToNewName(const std::string& from, const std::string& to);

}  // namespace host
