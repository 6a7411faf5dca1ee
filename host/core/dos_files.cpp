#include "host/core/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/core/file_info.h"

namespace host {
namespace {

std::string WithSlashes(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '/') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

std::string Join(const std::string& dir, const std::string& leaf) {
  if (dir.empty()) return leaf;
  if (dir.back() == '/') return dir + leaf;
  return dir + "/" + leaf;
}

// The entry of dir whose name equals leaf without regard to case, preferring an exact
// match; nothing when there is none.
std::optional<std::string> MatchInDirectory(const std::string& dir, const std::string& leaf) {
  if (leaf == "." || leaf == "..") return leaf;
  std::string here = Join(dir, leaf);
  if (PathExists(here)) return leaf;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (struct dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, leaf.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// Resolves every component of path; nothing when one of them is missing.
std::optional<std::string> ResolveAll(const std::string& path) {
  if (path.empty()) return std::nullopt;
  if (PathExists(path)) return path;
  std::string resolved = path[0] == '/' ? "/" : "";
  for (const std::string& part : SplitComponents(path)) {
    auto match = MatchInDirectory(resolved, part);
    if (!match) return std::nullopt;
    resolved = Join(resolved, *match);
  }
  return resolved;
}

bool HasDrivePrefix(const std::string& name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// DOS-style wildcard match without regard to case: '*' any run, '?' any one character.
bool WildcardMatch(const char* pattern, const char* name) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || Fold(*pattern) == Fold(*name)) {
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

std::string ResolveDosName(const std::string& name) {
  std::string path = WithSlashes(name);
  auto resolved = ResolveAll(path);
  return resolved ? *resolved : path;
}

std::string ResolveDosNameForCreate(const std::string& name) {
  std::string path = WithSlashes(name);
  if (auto whole = ResolveAll(path); whole && !IsDirectory(*whole)) return *whole;
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return path;
  std::string dir = path.substr(0, slash + 1);
  std::string leaf = path.substr(slash + 1);
  auto resolved_dir = ResolveAll(dir);
  return (resolved_dir ? Join(*resolved_dir, "") : dir) + leaf;
}

std::string UpperCaseAscii(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = Fold(c);
  return out;
}

DirectoryIndex::DirectoryIndex(const std::string& hostDir) : dir_(hostDir) {
  DIR* d = ::opendir(dir_.empty() ? "." : dir_.c_str());
  if (!d) return;
  while (struct dirent* e = ::readdir(d)) Added(e->d_name);
  ::closedir(d);
}

void DirectoryIndex::Added(const std::string& hostLeaf) {
  exact_.insert(hostLeaf);
  folded_.emplace(UpperCaseAscii(hostLeaf), hostLeaf);
}

bool DirectoryIndex::Has(const std::string& leaf) const {
  return exact_.count(leaf) != 0 || folded_.count(UpperCaseAscii(leaf)) != 0;
}

std::string DirectoryIndex::PathForCreate(const std::string& leaf) const {
  std::string name = leaf;
  if (!exact_.count(leaf))
    if (auto it = folded_.find(UpperCaseAscii(leaf)); it != folded_.end()) name = it->second;
  return Join(dir_, name);
}

bool FindFirstFile(const std::string& pattern) {
  if (pattern.empty() || HasDrivePrefix(pattern)) return false;
  std::string path = WithSlashes(pattern);
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  if (leaf.empty()) return false;
  std::string host_dir;
  if (!dir.empty()) {
    auto resolved = ResolveAll(dir);
    if (!resolved || !IsDirectory(*resolved)) return false;
    host_dir = *resolved;
  }
  DIR* d = ::opendir(host_dir.empty() ? "." : host_dir.c_str());
  if (!d) return false;
  bool found = false;
  while (struct dirent* e = ::readdir(d)) {
    if (WildcardMatch(leaf.c_str(), e->d_name) && IsRegularFile(Join(host_dir, e->d_name))) {
      found = true;
      break;
    }
  }
  ::closedir(d);
  return found;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& dosName) {
  InFile file;
  if (!file.Open(dosName)) return std::nullopt;
  std::vector<uint8_t> bytes;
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

InFile::~InFile() { Close(); }

InFile::InFile(InFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

InFile& InFile::operator=(InFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool InFile::Open(const std::string& dosName) {
  Close();
  if (dosName.empty()) return false;
  std::string path = ResolveDosName(dosName);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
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
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

std::vector<uint8_t> InFile::ReadZeroFilled(int64_t offset, size_t n) const {
  std::vector<uint8_t> bytes(n, 0);
  ReadAt(offset, bytes.data(), n);
  return bytes;
}

}  // namespace host
