// Reading an archive: the directory for every command, list and extract.
#include <cinttypes>
#include <set>

#include "gob/gob_copy.h"
#include "gob/gob_names.h"
#include "gob/gob_pack.h"
#include "host/core/file_info.h"
#include "host/core/program_main.h"
#include "host/core/replace_file.h"
#include "host/core/text.h"

namespace gobpack {
namespace {

using gob::GobEntry;

// The directory's problem with an entry's data, or empty when it lies inside the file.
std::string DataProblem(const gob::GobArchive& archive, const GobEntry& entry) {
  // Tested first because HoldsEntryData is false for a negative size as well, and the message
  // would then wrongly speak of the end of the archive.
  if (entry.size < 0) return "has a negative size";
  if (!gob::HoldsEntryData(archive, entry)) return "runs past the end of the archive";
  return "";
}

}  // namespace

// Leaves state.archive open on success, since the commands that copy entry data read it from there
// afterwards.
void ReadArchive(GobPack& state) {
  const std::string& name = state.archiveName;
  const std::string hostPath = host::ResolveDosName(name);
  if (host::IsDirectory(hostPath)) throw host::Failure(name + ": is a directory");
  // Asked before the open, which would wait for a writer on a pipe.
  if (!host::RegularFileSize(hostPath))
    throw host::Failure(name +
                        (host::PathExists(hostPath) ? ": not a regular file" : ": no such file"));
  if (host::FileResult opened = state.archive.Open(hostPath); !opened)
    throw host::Failure(name + ": cannot be read: " + opened.error.message());
  std::string why;
  auto contents = gob::ReadGobArchive(state.archive, &why);
  if (!contents) throw host::Failure(name + ": " + why);
  state.contents = std::move(*contents);
}

// ReadArchive accepts entries whose data is out of bounds, so each command calls this for the
// entries it is about to copy. An archive with a damaged entry can therefore still be listed, and
// remove can drop that entry, because only the entries it keeps are checked.
void CheckEntryData(const GobPack& state, const GobEntry& entry) {
  const std::string problem = DataProblem(state.contents, entry);
  if (!problem.empty())
    throw host::Failure(state.archiveName + ": entry " + entry.name + " " + problem);
}

void ListArchive(GobPack& state) {
  ReadArchive(state);
  for (const GobEntry& entry : state.contents.entries) {
    if (state.longList)
      std::fprintf(state.out, "%10" PRId32 " %10" PRId32 " %s\n", entry.size, entry.start,
                   entry.name.c_str());
    else
      std::fprintf(state.out, "%s\n", entry.name.c_str());
  }
}

void ExtractEntries(GobPack& state) {
  ReadArchive(state);
  const auto& entries = state.contents.entries;
  std::vector<bool> chosen(entries.size(), state.operands.empty());
  for (const std::string& name : state.operands) {
    bool found = false;
    for (size_t i = 0; i < entries.size(); ++i)
      if (gob::SameEntryName(entries[i].name, name)) chosen[i] = found = true;
    if (!found) throw host::Failure(name + ": no such entry in " + state.archiveName);
  }

  // Everything that can be checked is checked before the first file is written.
  std::vector<const GobEntry*> work;
  std::set<std::string> names;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!chosen[i]) continue;
    const GobEntry& entry = entries[i];
    const std::string why = gob::WhyNotDosName(entry.name);
    if (!why.empty()) {
      Note(state, state.archiveName + ": entry '" + entry.name + "' skipped: the name " + why);
      ++state.skipped;
      continue;
    }
    if (!names.insert(host::UpperAscii(entry.name)).second) {
      Note(state, state.archiveName + ": entry '" + entry.name +
                      "' skipped: an earlier entry has that name");
      ++state.skipped;
      continue;
    }
    CheckEntryData(state, entry);
    work.push_back(&entry);
  }

  const std::string& dir = state.outputDir;
  if (!dir.empty() && !host::IsDirectory(dir)) {
    if (host::PathExists(dir)) throw host::Failure(dir + ": not a directory");
    if (host::FileResult made = host::MakeDirectory(dir); !made)
      throw host::Failure(dir + ": cannot create the directory" + host::ReasonText(made.error));
  }
  host::DirectoryIndex index(dir);
  const std::string archivePath = host::ResolveDosName(state.archiveName);
  for (const GobEntry* entry : work) {
    const std::string path = index.PathForCreate(entry->name);
    if (!index.Has(entry->name)) continue;
    if (host::IsDirectory(path)) throw host::Failure(path + ": is a directory");
    if (host::SameFile(path, archivePath))
      throw host::Failure(path + ": is the archive " + state.archiveName + " itself");
    if (!state.force) throw host::Failure(path + ": exists (--force replaces it)");
  }

  for (const GobEntry* entry : work) {
    const std::string path = index.PathForCreate(entry->name);
    host::ReplacingFile file;
    // A name an archive brought: whatever stands under it is replaced, never written
    // through. A name the directory did not hold needs no lookup of its own.
    if (host::FileResult created = index.Has(entry->name)
                                       ? file.CreateAtHostPath(path, host::Existing::kReplace)
                                       : file.CreateAtFreeHostPath(path);
        !created)
      throw WriteFailure(path, created.error);
    gob::CopyResult copy =
        gob::CopyEntry(state.archive, entry->start, entry->size, file, state.buffer);
    if (copy.writeError) throw WriteFailure(path, copy.writeError);
    if (copy.copied != entry->size)
      throw host::Failure(state.archiveName + ": entry " + entry->name + " cannot be read");
    // An extracted file can be made again from the archive: no flush to disk.
    if (host::FileResult committed = file.Commit(host::ReplacingFile::Flush::kNoFlush); !committed)
      throw WriteFailure(path, committed.error);
    const size_t slash = path.find_last_of('/');
    index.Added(slash == std::string::npos ? path : path.substr(slash + 1));
    std::fprintf(state.out, "%s\n", path.c_str());
  }
}

}  // namespace gobpack
