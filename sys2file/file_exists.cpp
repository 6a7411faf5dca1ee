#include "host/core/dos_files.h"
#include "sys2file/sys2file.h"

namespace sys2file {

int16_t FileExists(const std::string& name) {
  // DOS reads the name up to its first NUL byte. Longer names than the original's
  // 80-byte buffer are used whole.
  const std::string dosName = name.substr(0, name.find('\0'));
  if (dosName.empty()) return 0;
  return host::FindFirstFile(dosName) ? -1 : 0;
}

}  // namespace sys2file
