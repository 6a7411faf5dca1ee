// ReplacingFile::CopyFrom: the system's copy between two files where it has one, else a
// loop through the caller's buffer.
#include <algorithm>
#include <cerrno>

#include "host/core/dos_files.h"
#include "host/core/replace_file.h"

#ifdef __linux__
#include <unistd.h>
#endif

namespace host {
namespace {

#ifdef __linux__
// Copies in the kernel from offset of in to the file position of out until copied
// reaches n or the input ends; false when the kernel cannot copy between these files
// (another file system, a device, an older kernel), to go on through a buffer from
// where it stopped.
bool KernelCopy(int in, int64_t offset, int out, int64_t n, int64_t& copied, FileResult& result) {
  while (copied < n) {
    off_t from = static_cast<off_t>(offset + copied);
    const size_t want = static_cast<size_t>(std::min<int64_t>(n - copied, int64_t{1} << 30));
    const ssize_t got = ::copy_file_range(in, &from, out, nullptr, want, 0);
    if (got > 0) {
      copied += got;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) return false;  // the end of the input, which the buffer's read confirms
    if (errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP ||
        errno == EBADF || errno == EPERM)
      return false;
    result = {std::error_code(errno, std::generic_category())};
    return true;
  }
  return true;
}
#endif

}  // namespace

FileResult ReplacingFile::CopyFrom(const InFile& in, int64_t offset, int64_t n,
                                   std::span<uint8_t> buffer, int64_t& copied) {
  copied = 0;
  if (fd_ < 0) return {std::make_error_code(std::errc::bad_file_descriptor)};
  if (offset < 0 || n <= 0) return {};
  FileResult result;
#ifdef __linux__
  if (!inPlace_) {
    const bool done = KernelCopy(in.fd_, offset, fd_, n, copied, result);
    Appended(copied);
    if (done) return result;
  }
#endif
  if (buffer.empty()) return {std::make_error_code(std::errc::invalid_argument)};
  while (copied < n) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(n - copied, buffer.size()));
    const size_t got = in.ReadAt(offset + copied, buffer.data(), want);
    if (got > 0)
      if (result = Write(buffer.data(), got); !result) return result;
    copied += static_cast<int64_t>(got);
    if (got < want) break;
  }
  return result;
}

}  // namespace host
