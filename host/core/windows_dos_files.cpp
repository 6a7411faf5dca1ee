// DOS file names on Windows. The file system already ignores case, so a name resolves
// as given, and only a file that is replaced keeps its own spelling; '/' and '\' both
// separate directories and a drive letter is allowed. Paths are UTF-8, the calls the
// wide-character ones. Files are raw bytes, and stay open for deletion and replacement
// by others, as they are on other hosts.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// windows.h names its own FindFirstFile as a macro; ours is host::FindFirstFile.
#undef FindFirstFile

#include <cstring>
#include <functional>

#include "host/core/dos_files.h"
#include "host/core/windows_text.h"

namespace host {
namespace {

std::string WithSlashes(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

DWORD Attributes(const std::string& path) {
  return ::GetFileAttributesW(Widen(path).c_str());
}

bool Exists(const std::string& path) {
  return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsDirectory(const std::string& path) {
  DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string Join(const std::string& dir, const std::string& leaf) {
  if (dir.empty()) return leaf;
  if (dir.back() == '/' || (dir.size() == 2 && dir.back() == ':')) return dir + leaf;
  return dir + "/" + leaf;
}

// Calls each(name, is_directory) for every entry of dir ("" is the current directory).
void ForEachEntry(const std::string& dir,
                  const std::function<void(const std::string&, bool)>& each) {
  WIN32_FIND_DATAW found;
  HANDLE h = ::FindFirstFileExW(Widen(Join(dir.empty() ? "." : dir, "*")).c_str(), FindExInfoBasic,
                                &found, FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    each(Narrow(found.cFileName), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
  } while (::FindNextFileW(h, &found));
  ::FindClose(h);
}

bool HasDrivePrefix(const std::string& name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

char Fold(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Folded(const std::string& name) {
  std::string out = name;
  for (char& c : out) c = Fold(c);
  return out;
}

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

// The spelling on disk of an entry's name in dir, or nothing when it is not there.
std::optional<std::string> OnDiskName(const std::string& dir, const std::string& leaf) {
  if (leaf == "." || leaf == "..") return leaf;
  WIN32_FIND_DATAW found;
  HANDLE h = ::FindFirstFileExW(Widen(Join(dir, leaf)).c_str(), FindExInfoBasic, &found,
                                FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  ::FindClose(h);
  std::string disk = Narrow(found.cFileName);
  // A short (8.3) name finds the long one: the name as given stays.
  return Folded(disk) == Folded(leaf) ? disk : leaf;
}

// The path with each existing component spelled as on disk, as a lookup without
// regard to case finds it on other hosts; components from the first missing one on
// stay as given.
std::string OnDiskPath(const std::string& path) {
  std::string resolved;
  size_t pos = 0;
  if (HasDrivePrefix(path)) {
    resolved = path.substr(0, 2);
    pos = 2;
  }
  while (pos < path.size() && path[pos] == '/') resolved.push_back(path[pos++]);
  bool missing = false;
  while (pos < path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(pos, end - pos);
    if (!part.empty() && !missing) {
      auto disk = OnDiskName(resolved, part);
      missing = !disk;
      if (disk) part = *disk;
    }
    resolved += part;
    if (end < path.size()) resolved.push_back('/');
    pos = end + 1;
  }
  return resolved;
}

}  // namespace

std::string ResolveDosName(const std::string& name) {
  std::string path = WithSlashes(name);
  return Exists(path) ? OnDiskPath(path) : path;
}

std::string ResolveDosNameForCreate(const std::string& name) {
  std::string path = WithSlashes(name);
  if (path.find_first_of("*?") != std::string::npos) return path;
  if (Exists(path) && !IsDirectory(path)) return OnDiskPath(path);
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return path;
  std::string dir = path.substr(0, slash + 1);
  return (Exists(dir) ? OnDiskPath(dir) : dir) + path.substr(slash + 1);
}

DirectoryIndex::DirectoryIndex(const std::string& hostDir) : dir_(hostDir) {
  ForEachEntry(dir_, [this](const std::string& leaf, bool) { Added(leaf); });
}

void DirectoryIndex::Added(const std::string& hostLeaf) {
  exact_.insert(hostLeaf);
  folded_.emplace(Folded(hostLeaf), hostLeaf);
}

bool DirectoryIndex::Has(const std::string& leaf) const {
  return exact_.count(leaf) != 0 || folded_.count(Folded(leaf)) != 0;
}

std::string DirectoryIndex::PathForCreate(const std::string& leaf) const {
  std::string name = leaf;
  if (!exact_.count(leaf))
    if (auto it = folded_.find(Folded(leaf)); it != folded_.end()) name = it->second;
  return Join(dir_, name);
}

// A drive letter is part of a Windows path, as it was of a DOS one.
bool FindFirstFile(const std::string& pattern) {
  if (pattern.empty()) return false;
  std::string path = WithSlashes(pattern);
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  if (leaf.empty()) return false;
  if (!dir.empty() && !IsDirectory(dir)) return false;
  bool found = false;
  ForEachEntry(dir, [&](const std::string& name, bool isDirectory) {
    if (!isDirectory && WildcardMatch(leaf.c_str(), name.c_str())) found = true;
  });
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

InFile::~InFile() {
  Close();
}

InFile::InFile(InFile&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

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
  // Opening a directory fails here unless asked for with FILE_FLAG_BACKUP_SEMANTICS.
  HANDLE h = ::CreateFileW(Widen(path).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(h);
    return false;
  }
  fd_ = fd;
  return true;
}

void InFile::Close() {
  if (fd_ >= 0) _close(fd_);
  fd_ = -1;
}

int64_t InFile::Size() const {
  LARGE_INTEGER size;
  if (fd_ < 0 || !::GetFileSizeEx(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)), &size)) return 0;
  return size.QuadPart;
}

size_t InFile::ReadAt(int64_t offset, void* out, size_t n) const {
  if (fd_ < 0 || offset < 0) return 0;
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  size_t done = 0;
  auto* dst = static_cast<uint8_t*>(out);
  while (done < n) {
    uint64_t at = static_cast<uint64_t>(offset) + done;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    size_t left = n - done;
    DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD got = 0;
    if (!::ReadFile(h, dst + done, chunk, &got, &where) || got == 0) break;
    done += got;
  }
  return done;
}

std::vector<uint8_t> InFile::ReadZeroFilled(int64_t offset, size_t n) const {
  std::vector<uint8_t> bytes(n, 0);
  ReadAt(offset, bytes.data(), n);
  return bytes;
}

}  // namespace host
