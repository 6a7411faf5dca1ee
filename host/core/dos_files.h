// DOS file names on a case-sensitive host: '/' and '\' both separate directories, and
// a name that does not exist as given is looked up without regard to case, one path
// component at a time. Files are raw bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/core/file_result.h"

namespace host {

// The host path for a DOS name that is to be opened: the name as given when it exists,
// else the first case-insensitive match, component by component; when nothing matches,
// the name as given (with '/' separators), so that opening it fails as it should.
std::string ResolveDosName(const std::string& name);

// The host path for a file that is to be created or replaced: an existing file that
// matches without regard to case is replaced under its own name; otherwise the
// directory part is looked up as above and the last component is kept as given.
std::string ResolveDosNameForCreate(const std::string& name);

// The file leaf in the directory dir, as a program names an output file: one separator
// of the system's kind between them, none where dir already ends with a separator, leaf
// alone where dir is empty.
std::string JoinPath(const std::string& dir, const std::string& leaf);

// The names of one directory, read once, for a program that creates many files there:
// ResolveDosNameForCreate for a plain name in that directory without reading the
// directory again for every name. The program tells it of each file it adds.
class DirectoryIndex {
 public:
  explicit DirectoryIndex(const std::string& hostDir);  // "" is the current directory
  // The host path for a file named leaf: an existing entry of that name, exact or
  // without regard to case, or leaf as given.
  std::string PathForCreate(const std::string& leaf) const;
  // Whether an entry of that name exists, exact or without regard to case.
  bool Has(const std::string& leaf) const;
  void Added(const std::string& hostLeaf);

 private:
  std::string dir_;
  std::unordered_map<std::string, std::string> folded_;  // upper-cased name -> an entry
  // The entries that differ only in case from the one folded_ holds for them.
  std::unordered_set<std::string> variants_;
};

// True when name matches the DOS wildcard pattern without regard to case: '*' stands
// for any run of characters, '?' for any one.
bool MatchesWildcard(const std::string& pattern, const std::string& name);

// True for a name that DOS and Windows take for a device wherever it stands: CON, PRN,
// AUX, NUL, COM1 to COM9 and LPT1 to LPT9, in any case, with or without an extension
// ("nul.wax"). name is one path component.
bool IsDosDeviceName(std::string_view name);

// DOS find-first: true when a regular file matches the name, whose last component may
// hold the wildcards '*' and '?'; case does not matter. Directories never match; an
// empty name, a missing directory and a drive prefix such as "C:" give false.
bool FindFirstFile(const std::string& pattern);

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& dosName);
// Why the DOS name cannot be opened for reading, for the end of a message: ": " and the
// system's reason ("cannot open A.WAX: No such file or directory"); "" when it can.
std::string ReadProblemText(const std::string& dosName);

// A file opened for reading at absolute positions.
class InFile {
 public:
  InFile() = default;
  ~InFile();
  InFile(const InFile&) = delete;
  InFile& operator=(const InFile&) = delete;
  InFile(InFile&& other) noexcept;
  InFile& operator=(InFile&& other) noexcept;

  // Opens the DOS name for reading; fails with the system's reason when it cannot be
  // opened, and with std::errc::is_a_directory for a directory.
  FileResult Open(const std::string& dosName);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();
  // The file's length in bytes (as at the time of the call).
  int64_t Size() const;
  // Reads up to n bytes at offset into out; returns the number read (less at the end
  // of the file, 0 for an offset outside it).
  size_t ReadAt(int64_t offset, void* out, size_t n) const;
  // n bytes at offset; bytes past the end of the file read as 0.
  std::vector<uint8_t> ReadZeroFilled(int64_t offset, size_t n) const;

 private:
  friend class ReplacingFile;  // which copies from the file in the kernel (CopyFrom)
  int fd_ = -1;
};

}  // namespace host
