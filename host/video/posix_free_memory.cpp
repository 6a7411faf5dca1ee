/*
 * Reads the kernel's own estimate, or asks sysinfo when that entry is not found.
 */
#include <sys/sysinfo.h>

#include <fstream>
#include <string>

#include "host/video/free_memory.h"

namespace host {

// MemAvailable of the kernel, else free RAM.
int64_t FreeMemoryKb() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  int64_t value = 0;
  while (meminfo >> key >> value) {
    if (key == "MemAvailable:") return value;
    // Drops the unit after the number, so the next read starts at a key.
    meminfo.ignore(64, '\n');
  }
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return 0;
  return static_cast<int64_t>(info.freeram) * info.mem_unit / 1024;
}

}  // namespace host
