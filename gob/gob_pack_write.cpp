// Writing an archive: create, add and remove. Each builds the new directory from the
// old one and the FILEs, checks every input and the lister's limits, and only then
// streams the data into the replacing file.
#include <map>

#include "gob/gob_names.h"
#include "gob/gob_pack.h"
#include "gob/gob_writer.h"
#include "host/core/file_info.h"

namespace gobpack {

namespace {

using gob::GobEntry;

// Where an entry of the new archive takes its bytes from: a FILE, or the old archive.
struct Source {
  std::string name;  // the entry's name
  std::string path;  // the FILE as given; empty for an entry of the old archive
  std::string hostPath;
  int64_t start = 0;  // in the old archive
  int64_t size = 0;
};

// A FILE of the command line, checked and measured.
Source FileSource(const std::string& file) {
  Source source;
  source.path = file;
  source.name = gob::EntryNameOfPath(file);
  const std::string why = gob::WhyNotDosName(source.name);
  if (!why.empty()) throw host::Failure(file + ": the entry name '" + source.name + "' " + why);
  // One query answers for the file as given; a DOS name in another case is looked up
  // only when that fails.
  source.hostPath = file;
  std::optional<int64_t> size = host::RegularFileSize(file);
  if (!size) {
    source.hostPath = host::ResolveDosName(file);
    size = host::RegularFileSize(source.hostPath);
  }
  if (!size) {
    if (host::IsDirectory(source.hostPath)) throw host::Failure(file + ": is a directory");
    throw host::Failure(
        file + (host::PathExists(source.hostPath) ? ": not a regular file" : ": no such file"));
  }
  source.size = *size;
  return source;
}

std::vector<Source> FileSources(const std::vector<std::string>& files) {
  std::vector<Source> sources;
  std::map<std::string, std::string> firstOfName;
  for (const std::string& file : files) {
    Source source = FileSource(file);
    auto [it, fresh] = firstOfName.emplace(source.name, file);
    if (!fresh)
      throw host::Failure(it->second + " and " + file + " give the same entry name " + source.name);
    sources.push_back(std::move(source));
  }
  return sources;
}

Source ArchiveSource(const GobEntry& entry) {
  Source source;
  source.name = entry.name;
  source.start = entry.start;
  source.size = entry.size;
  return source;
}

// The entries of the new archive, in directory order.
std::vector<Source> NewDirectory(GobPack& state) {
  if (state.command == Command::kCreate) return FileSources(state.operands);
  ReadArchive(state);
  std::vector<Source> result;
  if (state.command == Command::kAdd) {
    std::vector<Source> files = FileSources(state.operands);
    std::vector<bool> placed(files.size(), false);
    for (const GobEntry& entry : state.contents.entries) {
      size_t i = 0;
      while (i < files.size() && !gob::SameEntryName(files[i].name, entry.name)) ++i;
      if (i == files.size()) {
        CheckEntryData(state, entry);
        result.push_back(ArchiveSource(entry));
      } else if (!placed[i]) {
        result.push_back(files[i]);
        placed[i] = true;
      } else {
        Note(state, state.archiveName + ": a second entry " + entry.name +
                        " is dropped: " + files[i].path + " replaces the first");
      }
    }
    for (size_t i = 0; i < files.size(); ++i)
      if (!placed[i]) result.push_back(std::move(files[i]));
    return result;
  }
  std::vector<bool> dropped(state.contents.entries.size(), false);
  for (const std::string& name : state.operands) {
    bool found = false;
    for (size_t i = 0; i < dropped.size(); ++i)
      if (gob::SameEntryName(state.contents.entries[i].name, name)) dropped[i] = found = true;
    if (!found) throw host::Failure(name + ": no such entry in " + state.archiveName);
  }
  for (size_t i = 0; i < dropped.size(); ++i) {
    if (dropped[i]) continue;
    CheckEntryData(state, state.contents.entries[i]);
    result.push_back(ArchiveSource(state.contents.entries[i]));
  }
  return result;
}

}  // namespace

void WriteArchive(GobPack& state) {
  const std::string& name = state.archiveName;
  const std::string hostPath = state.command == Command::kCreate
                                   ? host::ResolveDosNameForCreate(name)
                                   : host::ResolveDosName(name);
  if (host::IsDirectory(hostPath)) throw host::Failure(name + ": is a directory");
  const std::vector<Source> sources = NewDirectory(state);
  // An archive written with itself as a FILE would hold a copy of its old self.
  if (host::PathExists(hostPath))
    for (const Source& source : sources)
      if (!source.path.empty() && host::SameFile(source.hostPath, hostPath))
        throw host::Failure(source.path + ": is the archive " + name + " itself");

  std::vector<gob::PlannedEntry> planned;
  for (const Source& source : sources) planned.push_back({source.name, source.size});
  std::string why;
  auto plan = gob::PlanGobArchive(planned, &why);
  if (!plan) throw host::Failure(name + ": cannot hold the entries: " + why);

  gob::GobArchiveWriter writer(std::move(*plan));
  if (!writer.Create(hostPath)) throw WriteFailure(name, writer.Error());
  for (size_t i = 0; i < sources.size();) {
    const Source& source = sources[i];
    host::InFile file;
    const host::InFile* from = &state.archive;
    int64_t size = source.size;
    if (!source.path.empty()) {
      if (host::FileResult opened = file.Open(source.hostPath); !opened)
        throw host::Failure(source.path + ": cannot be read: " + opened.error.message());
      from = &file;
      ++i;
    } else {
      // Entries that lie one after another in the old archive, as they do in the game's
      // layout, are copied as one run.
      while (++i < sources.size() && sources[i].path.empty() &&
             sources[i].start == source.start + size)
        size += sources[i].size;
    }
    int64_t copied = 0;
    if (!writer.CopyFrom(*from, source.start, size, state.buffer, copied))
      throw WriteFailure(name, writer.Error());
    if (copied != size)
      throw host::Failure(source.path.empty() ? name + ": entry " + source.name + " cannot be read"
                                              : source.path + ": changed while it was read");
  }
  // Everything is copied: the old archive is closed before the new one is renamed over
  // it, as a file that is open cannot be replaced on every system (Windows).
  state.archive.Close();
  if (!writer.Commit()) throw WriteFailure(name, writer.Error());
  if (state.command != Command::kCreate && !gob::HasGameLayout(state.contents))
    Note(state, name +
                    " was not in the game's layout (gaps, overlaps or the directory elsewhere); "
                    "it is rewritten in it");
}

}  // namespace gobpack
