// An output file that appears under its name only when it is complete: the bytes go
// to a temporary file in the target's directory, which is renamed over the target on
// Commit. A run that fails, is killed or is interrupted leaves the target as it was.
//
// Where the system can (Linux, on file systems that have them), the temporary file has
// no name until Commit links it under the target's name, or, when a file stands there,
// under a temporary name that is renamed over the target at once: a run that is killed,
// even with SIGKILL, leaves nothing behind unless the kill lands between those two
// calls. Elsewhere it is ".NAME.tmpXXXXXX" beside the target from the start, removed by
// every way out that the program sees (a failure, Ctrl-C, a termination request), though
// not by a kill.
//
// This is the one place that decides what becomes of a name that stands for something
// other than a plain file that may be replaced (see Existing): every writer of the
// toolkit goes through it. A read-only file is refused (FileRefusal::kReadOnly) and left
// as it is, and so is, on Windows, a DOS device name such as NUL or CON.TXT
// (FileRefusal::kDosDeviceName), which Windows would take for the device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "host/core/file_result.h"

namespace host {

class InFile;

// What becomes of a name that already stands for something other than a plain file.
enum class Existing {
  // A name the user gave: a symbolic link is followed and the file it leads to is
  // replaced (the temporary file goes into that file's directory; a dangling link
  // gets its file created); a device, FIFO or socket is written directly, in place,
  // without a temporary file, as a shell's redirection would.
  kFollow,
  // A name an archive brought: whatever stands under it, a link included, is replaced
  // by a plain file, so that an archive never writes through what it finds.
  kReplace,
};

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();  // an uncommitted temporary file is removed
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary file for the DOS name target (a name the user gave, so
  // links are followed). Fails when the target's directory does not exist or cannot
  // be written, or the target is a directory, a read-only file or (on Windows) a DOS
  // device name.
  FileResult Create(const std::string& target);
  // The same for a host path that is already resolved (no lookup of the name).
  FileResult CreateAtHostPath(const std::string& hostPath, Existing existing);
  // As CreateAtHostPath with Existing::kReplace, for a name the caller has just seen
  // free (it read the directory): where the temporary file is unnamed, the name is
  // looked up only when Commit finds it taken after all, and what stands there then is
  // treated as here (a directory or a read-only file is refused and stays as it was; a
  // file is replaced and its mode kept). One lookup less for each file of a directory
  // being filled.
  FileResult CreateAtFreeHostPath(const std::string& hostPath);
  FileResult Write(const void* data, size_t n);
  FileResult WriteAt(int64_t offset, const void* data, size_t n);
  // Appends, as Write does, n bytes of in from offset, fewer when in ends first; copied
  // says how many. Where the system copies between files itself (copy_file_range on
  // Linux) the bytes never pass through the program, which costs a third less time
  // than reading and writing them; elsewhere, and for a target written in place, they
  // go through buffer.
  FileResult CopyFrom(const InFile& in, int64_t offset, int64_t n, std::span<uint8_t> buffer,
                      int64_t& copied);
  // Renames the temporary file over the target. With kDurable the bytes are flushed to
  // disk first, so that even a power loss cannot leave a short file under the name;
  // files that can be made again (extracted entries, FMEs) skip that cost. A target
  // written in place is only closed.
  enum class Flush { kDurable, kNoFlush };
  FileResult Commit(Flush flush = Flush::kDurable);
  // As Commit, but the file appears only when nothing has that name yet: when a file
  // came to stand there meanwhile, the result is std::errc::file_exists, the temporary
  // file is removed and the existing file stays as it was.
  FileResult CommitNew(Flush flush = Flush::kDurable);
  // Removes the temporary file; the target stays as it was (a target written in place
  // keeps what was written).
  void Abandon();

  // The path written: the target after links were followed.
  const std::string& TargetPath() const { return target_; }
  // True when the target is written in place (a device, FIFO or socket).
  bool InPlace() const { return inPlace_; }

 private:
  FileResult Open(const std::string& hostPath, Existing existing, bool seenFree);
  FileResult Finish(Flush flush, bool replace);
  void Appended(int64_t n);

  int fd_ = -1;
  std::string temp_;  // the named temporary file; empty for an unnamed one
  std::string target_;
  int slot_ = -1;
  bool inPlace_ = false;
  bool taken_ = false;       // something stood under the target's name at Create
  bool unlooked_ = false;    // the unnamed file's target was not looked up at Create
  int64_t appended_ = 0;     // bytes written by Write and CopyFrom
  int64_t writtenBack_ = 0;  // of those, the bytes whose write-back was started
};

}  // namespace host
