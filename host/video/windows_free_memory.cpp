#include <windows.h>

#include "host/video/free_memory.h"

namespace host {

// The physical memory available now.
int64_t FreeMemoryKb() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!::GlobalMemoryStatusEx(&status)) return 0;
  return static_cast<int64_t>(status.ullAvailPhys / 1024);
}

}  // namespace host
