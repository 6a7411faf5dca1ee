/*
 * Reads a file at given offsets through the descriptor in fd_, where -1 means that none is open.
 * Open closes the previous file first and stores the new descriptor only once its checks have
 * passed. Without an open file, Size and ReadAt give 0.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/core/dos_files.h"

namespace host {

FileResult InFile::Open(const std::string& dosName) {
  Close();
  if (dosName.empty()) return {std::make_error_code(std::errc::no_such_file_or_directory)};
  std::string path = ResolveDosName(dosName);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {std::error_code(errno, std::generic_category())};
  struct stat st;
  FileResult result;
  // open() for reading succeeds on a directory, so the kind is checked here, on the descriptor,
  // which cannot come to mean another file meanwhile.
  if (::fstat(fd, &st) != 0)
    result = {std::error_code(errno, std::generic_category())};
  else if (S_ISDIR(st.st_mode))
    result = {std::make_error_code(std::errc::is_a_directory)};
  if (!result) {
    ::close(fd);
    return result;
  }
  fd_ = fd;
  return result;
}

void InFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int64_t InFile::Size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<int64_t>(st.st_size);
}

size_t InFile::ReadAt(int64_t offset, void* out, size_t n) const {
  if (fd_ < 0 || offset < 0) return 0;
  size_t done = 0;
  auto* dst = static_cast<uint8_t*>(out);
  while (done < n) {
    ssize_t got = ::pread(fd_, dst + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    // An error or the end of the file stops the loop with what was read so far: 100 bytes asked
    // for at offset 950 of a 1000-byte file give 50.
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

}  // namespace host
