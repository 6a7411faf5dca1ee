/*
 * Asks the system for free memory and the process number, and makes directories, removes files and
 * moves them. The calls share no state.
 */
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "host/core/host_system.h"

namespace host {

// MemAvailable of the kernel, else free RAM.
int64_t HostFreeKb() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  int64_t value = 0;
  // Reads a key and its number, then drops the rest of the line (" kB"). A line that does not fit
  // this pattern ends the loop and leaves the answer to sysinfo().
  while (meminfo >> key >> value) {
    if (key == "MemAvailable:") return value;
    meminfo.ignore(64, '\n');
  }
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return 0;
  // freeram counts units of mem_unit bytes: 2048 units of 4096 bytes give 8192 KB.
  return static_cast<int64_t>(info.freeram) * info.mem_unit / 1024;
}

bool MakeDirectory(const std::string& path, std::string& error) {
  if (::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) return true;
  error = std::strerror(errno);
  return false;
}

int64_t ProcessId() {
  return static_cast<int64_t>(::getpid());
}

void RemoveFile(const std::string& path) {
  ::unlink(path.c_str());
}

MoveResult MoveToNewName(const std::string& from, const std::string& to) {
  // link() fails rather than replace a file that appeared meanwhile.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return MoveResult::kMoved;
  }
  // link() cannot cross file systems, so such a move gives kFailed.
  return errno == EEXIST ? MoveResult::kTargetExists : MoveResult::kFailed;
}

}  // namespace host
