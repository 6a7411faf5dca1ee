// An output file that appears under its name only when it is complete: the bytes go
// to a temporary file in the target's directory, which is renamed over the target on
// Commit. A run that fails, is killed or is interrupted leaves the target as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();  // an uncommitted temporary file is removed
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary file for the DOS name target. False when the target's
  // directory does not exist or cannot be written, or the target is a directory.
  bool Create(const std::string& target);
  // The same for a host path that is already resolved (no lookup of the name).
  bool CreateAtHostPath(const std::string& hostPath);
  bool Write(const void* data, size_t n);
  bool WriteAt(int64_t offset, const void* data, size_t n);
  // Renames the temporary file over the target. With kDurable the bytes are flushed to
  // disk first, so that even a power loss cannot leave a short file under the name;
  // files that can be made again (extracted entries, FMEs) skip that cost.
  enum class Flush { kDurable, kNoFlush };
  bool Commit(Flush flush = Flush::kDurable);
  // Removes the temporary file; the target stays as it was.
  void Abandon();

  const std::string& TargetPath() const { return target_; }

 private:
  int fd_ = -1;
  std::string temp_;
  std::string target_;
  int slot_ = -1;
};

}  // namespace host
