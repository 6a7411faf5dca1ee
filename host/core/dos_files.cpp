#include "host/core/dos_files.h"

#include "host/core/file_info.h"
#include "host/core/text.h"

namespace host {
namespace {

std::string WithSlashes(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string Join(const std::string& dir, const std::string& leaf) {
  if (dir.empty()) return leaf;
  if (dir.back() == '/') return dir + leaf;
  return dir + "/" + leaf;
}

// The entry of dir whose name equals leaf without regard to case, preferring an exact
// match; nothing when there is none.
std::optional<std::string> MatchInDirectory(const std::string& dir, const std::string& leaf) {
  // These are answered here because DirectoryEntries leaves them out of its list.
  if (leaf == "." || leaf == "..") return leaf;
  if (PathExists(Join(dir, leaf))) return leaf;
  for (const std::string& entry : DirectoryEntries(dir).value_or(std::vector<std::string>{}))
    if (EqualIgnoringCase(entry, leaf)) return entry;
  return std::nullopt;
}

// Resolves every component of path; nothing when one of them is missing.
std::optional<std::string> ResolveAll(const std::string& path) {
  if (path.empty()) return std::nullopt;
  if (PathExists(path)) return path;
  // An absolute path must start at the root, as SplitText drops the empty piece before the first
  // slash; "" starts at the current directory.
  std::string resolved = path[0] == '/' ? "/" : "";
  for (const std::string& part : SplitText(path, '/', EmptyPieces::kDrop)) {
    auto match = MatchInDirectory(resolved, part);
    // The first match for each component is final: no other spelling of an earlier directory is
    // tried.
    if (!match) return std::nullopt;
    resolved = Join(resolved, *match);
  }
  return resolved;
}

bool HasDrivePrefix(const std::string& name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// DOS-style wildcard match without regard to case: '*' any run, '?' any one character.
bool WildcardMatch(const char* pattern, const char* name) {
  // star remembers the last '*' and resume the place in name where its run ends. On a mismatch the
  // run grows by one character and matching restarts behind the star: "*.wax" against "a.b.wax"
  // fails at 'b', then lets the star take "a.b". Earlier stars need no second try.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || UpperAscii(*pattern) == UpperAscii(*name)) {
      ++pattern;
      ++name;
    } else if (star) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == 0;
}

}  // namespace

bool MatchesWildcard(const std::string& pattern, const std::string& name) {
  return WildcardMatch(pattern.c_str(), name.c_str());
}

bool IsDosDeviceName(std::string_view name) {
  const std::string base = UpperAscii(name.substr(0, name.find('.')));
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

std::string ResolveDosName(const std::string& name) {
  std::string path = WithSlashes(name);
  auto resolved = ResolveAll(path);
  return resolved ? *resolved : path;
}

std::string ResolveDosNameForCreate(const std::string& name) {
  std::string path = WithSlashes(name);
  // A directory of that name is not a file to replace, so it falls through and the last component
  // stays as given.
  if (auto whole = ResolveAll(path); whole && !IsDirectory(*whole)) return *whole;
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return path;
  // The slash stays with the directory, so that "/x" gives "/" and not an empty path, which
  // ResolveAll refuses.
  std::string dir = path.substr(0, slash + 1);
  std::string leaf = path.substr(slash + 1);
  auto resolved_dir = ResolveAll(dir);
  // Joining with "" adds the slash only where it is missing: "OUT" and "OUT/" both become "OUT/".
  return (resolved_dir ? Join(*resolved_dir, "") : dir) + leaf;
}

DirectoryIndex::DirectoryIndex(const std::string& hostDir) : dir_(hostDir) {
  // A directory that cannot be read leaves the index empty, so PathForCreate then returns names as
  // given.
  for (const std::string& entry : DirectoryEntries(dir_).value_or(std::vector<std::string>{}))
    Added(entry);
}

void DirectoryIndex::Added(const std::string& hostLeaf) {
  auto [it, added] = folded_.emplace(UpperAscii(hostLeaf), hostLeaf);
  if (!added && it->second != hostLeaf) variants_.insert(hostLeaf);
}

bool DirectoryIndex::Has(const std::string& leaf) const {
  return folded_.count(UpperAscii(leaf)) != 0;
}

std::string JoinPath(const std::string& dir, const std::string& leaf) {
  if (dir.empty()) return leaf;
  const char last = dir.back();
  if (last == '/' || last == HostPathSeparator()) return dir + leaf;
  return dir + HostPathSeparator() + leaf;
}

std::string DirectoryIndex::PathForCreate(const std::string& leaf) const {
  auto it = folded_.find(UpperAscii(leaf));
  if (it == folded_.end() || it->second == leaf || variants_.count(leaf) != 0)
    return JoinPath(dir_, leaf);
  return JoinPath(dir_, it->second);
}

bool FindFirstFile(const std::string& pattern) {
  // A drive prefix names no drive on a host without drive letters.
  if (pattern.empty() || (HasDrivePrefix(pattern) && !HostHasDriveLetters())) return false;
  std::string path = WithSlashes(pattern);
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  // A pattern that ends in a slash names no file.
  if (leaf.empty()) return false;
  std::string host_dir;
  if (!dir.empty()) {
    auto resolved = ResolveAll(dir);
    if (!resolved || !IsDirectory(*resolved)) return false;
    host_dir = *resolved;
  }
  // The pattern is tested first, so the file system is asked only about entries that match.
  for (const std::string& entry : DirectoryEntries(host_dir).value_or(std::vector<std::string>{}))
    if (WildcardMatch(leaf.c_str(), entry.c_str()) && IsRegularFile(Join(host_dir, entry)))
      return true;
  return false;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& dosName) {
  InFile file;
  if (!file.Open(dosName)) return std::nullopt;
  std::vector<uint8_t> bytes;
  // Room for the size the file has now, so that a file of megabytes is not copied
  // from one buffer to the next as it grows; the loop still reads to its real end.
  const int64_t size = file.Size();
  if (size > 0) bytes.reserve(static_cast<size_t>(size));
  uint8_t chunk[65536];
  int64_t offset = 0;
  for (;;) {
    size_t got = file.ReadAt(offset, chunk, sizeof chunk);
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
    offset += static_cast<int64_t>(got);
  }
  return bytes;
}

std::string ReadProblemText(const std::string& dosName) {
  if (dosName.empty())
    return ReasonText(std::make_error_code(std::errc::no_such_file_or_directory));
  return ReasonText(ReadProblem(ResolveDosName(dosName)));
}

std::vector<uint8_t> InFile::ReadZeroFilled(int64_t offset, size_t n) const {
  std::vector<uint8_t> bytes(n, 0);
  // The count can be ignored: bytes that ReadAt does not fill keep their 0.
  ReadAt(offset, bytes.data(), n);
  return bytes;
}

// Opening, reading and closing are the host's own (posix_in_file.cpp, windows_in_file.cpp).
InFile::~InFile() {
  Close();
}

InFile::InFile(InFile&& other) noexcept : fd_(other.fd_) {
  // Without this, the destructor of other would close the descriptor now held here.
  other.fd_ = -1;
}

InFile& InFile::operator=(InFile&& other) noexcept {
  // Moving an object to itself would otherwise close the very descriptor it is to keep.
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

}  // namespace host
