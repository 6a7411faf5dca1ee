#include "gob/gob_list.h"

#include <algorithm>
#include <memory>

#include "gob/gob_names.h"
#include "host/core/exit_hooks.h"
#include "host/core/file_info.h"
#include "host/core/replace_file.h"
#include "host/core/standard_streams.h"

namespace goblist {
namespace {

// Why an entry's name cannot be a file of the current directory, or nullptr when it can.
const char* NameProblem(const std::string& name) {
  if (name.empty()) return "the name is empty";
  if (name == "." || name == "..") return "the name is that of a directory";
  if (!gob::IsPlainFileName(name)) return "the name has a drive or directory part";
  // Opening such a name opens the device on Windows, on every folder.
  if (host::IsDosDeviceName(name)) return "the name is a DOS device name";
  return nullptr;
}

constexpr const char* kDirectoryInTheWay = "a directory of that name is in the way";
constexpr const char* kReadOnlyInTheWay = "a read-only file of that name is in the way";

void Say(const GobList& state, const std::string& text) {
  host::FlushOutput(state.out);
  std::fprintf(state.err, "%s: %s\n", host::ProgramName().c_str(), text.c_str());
}

void SayNotExtracted(GobList& state, const gob::GobEntry& entry, const std::string& why) {
  Say(state, "\"" + entry.name + "\" not extracted: " + why);
  ++state.skipped;
}

// Writes the entry as a file of the current directory. A name that cannot be created
// skips the entry, with a line on state.err that says why; true then too, as it is when
// the end of the archive cuts the entry short: its file gets the bytes that exist, and a
// line on state.err says so. False only when the file was created but its bytes could
// not all be written: then the file of that name stays as it was.
bool ExtractEntry(GobList& state, const gob::GobEntry& entry) {
  if (const char* problem = NameProblem(entry.name)) {
    SayNotExtracted(state, entry, problem);
    return true;
  }
  if (!state.outputDir) state.outputDir.emplace("");
  const std::string path = state.outputDir->PathForCreate(entry.name);
  const bool taken = state.outputDir->Has(entry.name);
  if (taken) {
    if (host::IsDirectory(path)) {
      SayNotExtracted(state, entry, kDirectoryInTheWay);
      return true;
    }
    if (host::IsReadOnlyFile(path)) {
      SayNotExtracted(state, entry, kReadOnlyInTheWay);
      return true;
    }
  }
  host::ReplacingFile file;
  // The directory was read once: a name not in it needs no lookup of its own.
  if (host::FileResult created = taken ? file.CreateAtHostPath(path, host::Existing::kReplace)
                                       : file.CreateAtFreeHostPath(path);
      !created) {
    SayNotExtracted(state, entry, "the file cannot be created" + host::ReasonText(created.error));
    return true;
  }
  gob::CopyResult copy =
      gob::CopyEntry(state.archive, entry.start, entry.size, file, state.copyBuf);
  std::error_code failed = copy.writeError;
  if (!failed) {
    failed = file.Commit(host::ReplacingFile::Flush::kNoFlush).error;
    // Something came to stand under the name after the directory was read, and it is
    // left as it is.
    if (failed == host::RefusalError(host::FileRefusal::kReadOnly)) {
      SayNotExtracted(state, entry, kReadOnlyInTheWay);
      return true;
    }
    if (failed == std::errc::is_a_directory) {
      SayNotExtracted(state, entry, kDirectoryInTheWay);
      return true;
    }
  }
  if (failed) {
    Say(state, "\"" + entry.name + "\" cannot be written whole" + host::ReasonText(failed) +
                   "; the file of that name stays as it was");
    return false;
  }
  state.outputDir->Added(path);
  ++state.extracted;
  if (copy.copied < entry.size) {
    Say(state, "\"" + entry.name +
                   "\" runs past the end of the archive: " + std::to_string(copy.copied) + " of " +
                   std::to_string(entry.size) + " bytes extracted");
    ++state.cut;
  }
  return true;
}

// The 21 bytes of entry i, at state.entryPos, read with the entries after it that fit
// the buffer; nothing when the archive ends before them.
std::optional<host::ByteView> EntryBytes(GobList& state, int32_t i) {
  int64_t at = state.entryPos - state.entriesPos;
  if (at < 0 || at + gob::kEntrySize > static_cast<int64_t>(state.entries.size())) {
    const int32_t count = std::min(state.nEntries - i, kEntriesPerRead);
    state.entries.resize(static_cast<size_t>(count) * gob::kEntrySize);
    state.entries.resize(
        state.archive.ReadAt(state.entryPos, state.entries.data(), state.entries.size()));
    state.entriesPos = state.entryPos;
    at = 0;
  }
  return host::ByteView(state.entries).Exact(at, gob::kEntrySize);
}

// The archive cannot be opened: its name and the system's reason on state.err.
void SayCannotOpen(const GobList& state) {
  std::error_code why = host::ReadProblem(host::ResolveDosName(state.archiveName));
  std::fprintf(state.err, "%s: cannot open %s%s%s\n", host::ProgramName().c_str(),
               state.archiveName.c_str(), why ? ": " : "", why ? why.message().c_str() : "");
}

// The last line of a run that left entries out or short.
std::string Shortfall(const GobList& state) {
  const std::string of = " of " + std::to_string(state.listed) + " entries";
  std::string text;
  if (state.skipped > 0) text = std::to_string(state.skipped) + of + " not extracted";
  if (state.cut > 0)
    text += (text.empty() ? std::to_string(state.cut) + of : ", " + std::to_string(state.cut)) +
            " cut short by the end of the archive";
  return text;
}

}  // namespace

host::Stop GobStop(const char* text) {
  return host::Stop{std::string("Error: ") + text, kErrorStatus, host::StopStream::kStdout};
}

int ListGob(GobList& state) {
  if (!state.archive.Open(state.archiveName)) {
    SayCannotOpen(state);
    throw GobStop(kCantOpen);
  }

  // Header bytes past the end of a short file read as 0; such a file fails one of the
  // tests below.
  auto headerBytes = state.archive.ReadZeroFilled(0, gob::kHeaderSize);
  state.header = *gob::ReadGobHeader(headerBytes);
  if (!gob::HasGobSignature(state.header)) throw GobStop(kNotGob);
  if (state.header.dirOffset < 0) throw GobStop(kDirBelow);
  if (state.header.dirOffset > gob::kMaxDirOffset) throw GobStop(kDirAbove);

  // A directory offset at or near the end of the file leaves no count to read: that is
  // no archive with zero entries.
  uint8_t countBytes[gob::kCountSize];
  if (state.archive.ReadAt(state.header.dirOffset, countBytes, gob::kCountSize) != gob::kCountSize)
    throw GobStop(kBadCount);
  state.nEntries = host::LoadI32(countBytes);
  if (state.nEntries < 0 || state.nEntries > gob::kMaxEntries) throw GobStop(kBadCount);

  std::fprintf(state.out, "%s\n", gob::GobHeading());
  state.copyBuf.resize(gob::kCopyBufferSize);
  state.entryPos = static_cast<int64_t>(state.header.dirOffset) + gob::kCountSize;
  for (int32_t i = 0; i < state.nEntries; ++i, state.entryPos += gob::kEntrySize) {
    std::optional<host::ByteView> bytes = EntryBytes(state, i);
    if (!bytes) throw GobStop(kCantReadEntry);
    gob::GobEntry entry = *gob::ReadGobEntry(*bytes);
    const std::string line = gob::GobEntryLine(entry) + '\n';
    std::fwrite(line.data(), 1, line.size(), state.out);
    ++state.listed;
    if (entry.start < 0) throw GobStop(kStartBelow);
    if (entry.start > gob::kMaxStart) throw GobStop(kStartAbove);
    if (!ExtractEntry(state, entry)) throw GobStop(kCantWriteEntry);
  }
  state.archive.Close();
  if (state.skipped == 0 && state.cut == 0) return 0;
  Say(state, Shortfall(state));
  return kIncompleteStatus;
}

int RunGoblist(int argc, char** argv) {
  if (argc < 2) throw GobStop(kMissingArguments);
  auto state = std::make_unique<GobList>();
  state->archiveName = argv[1];
  return ListGob(*state);
}

}  // namespace goblist
