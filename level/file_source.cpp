#include "level/file_source.h"

#include <algorithm>

#include "host/core/file_info.h"
#include "host/core/text.h"

namespace level {
namespace {

bool IsBareName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:") == std::string_view::npos;
}

std::string LeafOf(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The folder as the host names it: "" for the current one.
std::string HostFolder(const std::string& prefix) {
  return prefix.empty() ? "" : host::ResolveDosName(prefix);
}

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

}  // namespace

FolderSource::FolderSource(std::string folder)
    : prefix_(WithSeparator(std::move(folder))),
      name_(prefix_.empty() ? std::string(".") : prefix_.substr(0, prefix_.size() - 1)),
      index_(HostFolder(prefix_)) {}

std::vector<std::string> FolderSource::Names() const {
  const std::string dir = HostFolder(prefix_);
  std::vector<std::string> names;
  for (const std::string& entry : host::DirectoryEntries(dir).value_or(std::vector<std::string>{}))
    if (host::IsRegularFile(index_.PathForCreate(entry))) names.push_back(entry);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> FolderSource::Find(std::string_view name) const {
  const std::string leaf(name);
  if (!IsBareName(leaf) || !index_.Has(leaf)) return std::nullopt;
  const std::string path = index_.PathForCreate(leaf);
  if (!host::IsRegularFile(path)) return std::nullopt;
  return LeafOf(path);
}

std::vector<uint8_t> FolderSource::Read(const std::string& stored) const {
  const std::string path = index_.PathForCreate(stored);
  std::optional<std::vector<uint8_t>> bytes = host::ReadWholeFile(path);
  if (!bytes) {
    const std::error_code why = host::ReadProblem(path);
    throw SourceError(why ? why.message() : "it cannot be read");
  }
  return std::move(*bytes);
}

GobSource::GobSource(std::string name) : name_(std::move(name)) {
  if (host::FileResult opened = file_.Open(name_); !opened)
    throw SourceError(opened.error.message());
  std::string why;
  std::optional<gob::GobArchive> archive = gob::ReadGobArchive(file_, &why);
  if (!archive) throw SourceError(why);
  archive_ = std::move(*archive);
}

std::vector<std::string> GobSource::Names() const {
  std::vector<std::string> names;
  names.reserve(archive_.entries.size());
  for (const auto& entry : archive_.entries) names.push_back(entry.name);
  return names;
}

std::optional<std::string> GobSource::Find(std::string_view name) const {
  for (const auto& entry : archive_.entries)
    if (host::EqualIgnoringCase(entry.name, name)) return entry.name;
  return std::nullopt;
}

std::vector<uint8_t> GobSource::Read(const std::string& stored) const {
  for (const auto& entry : archive_.entries) {
    if (entry.name != stored) continue;
    if (!gob::HoldsEntryData(archive_, entry))
      throw SourceError("the entry's data lies outside the archive");
    std::vector<uint8_t> bytes(static_cast<size_t>(entry.size));
    if (file_.ReadAt(entry.start, bytes.data(), bytes.size()) != bytes.size())
      throw SourceError("the entry cannot be read");
    return bytes;
  }
  throw SourceError("no such entry");
}

bool IsGobFile(const std::string& name) {
  host::InFile file;
  if (!file.Open(name)) return false;
  const std::vector<uint8_t> bytes = file.ReadZeroFilled(0, goblist::kHeaderSize);
  std::optional<goblist::GobHeader> header = goblist::ReadGobHeader(bytes);
  return header && goblist::HasGobSignature(*header);
}

void MemorySource::Put(const std::string& name, std::vector<uint8_t> bytes) {
  for (auto& [stored, held] : files_)
    if (host::EqualIgnoringCase(stored, name)) {
      stored = name;
      held = std::move(bytes);
      return;
    }
  files_.emplace_back(name, std::move(bytes));
}

void MemorySource::Put(const std::string& name, std::string_view text) {
  Put(name, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<std::string> MemorySource::Names() const {
  std::vector<std::string> names;
  for (const auto& file : files_) names.push_back(file.first);
  return names;
}

std::optional<std::string> MemorySource::Find(std::string_view name) const {
  for (const auto& file : files_)
    if (host::EqualIgnoringCase(file.first, name)) return file.first;
  return std::nullopt;
}

std::vector<uint8_t> MemorySource::Read(const std::string& stored) const {
  for (const auto& file : files_)
    if (file.first == stored) return file.second;
  throw SourceError("no such file");
}

std::optional<FoundFile> SourceChain::Find(std::string_view name) const {
  for (const auto& source : sources_)
    if (std::optional<std::string> stored = source->Find(name))
      return FoundFile{source.get(), *stored};
  return std::nullopt;
}

}  // namespace level
