#include "gob/gob_list.h"

#include <memory>

#include "host/core/exit_hooks.h"
#include "host/core/file_info.h"
#include "host/core/replace_file.h"
#include "host/core/standard_streams.h"

namespace goblist {
namespace {

// Why an entry's name cannot be a file of the current directory, or nullptr when it can.
const char* NameProblem(const std::string& name) {
  if (IsPlainFileName(name)) return nullptr;
  if (name.empty()) return "the name is empty";
  if (name == "." || name == "..") return "the name is that of a directory";
  return "the name has a drive or directory part";
}

void SayNotExtracted(const GobList& state, const GobEntry& entry, const char* why) {
  host::FlushOutput(state.out);
  std::fprintf(state.err, "%s: \"%s\" not extracted: %s\n", host::ProgramName().c_str(),
               entry.name.c_str(), why);
}

// Writes the entry as a file of the current directory. A name that cannot be created
// skips the entry, with a line on state.err that says why; true then too. False only
// when the file was created but its bytes could not all be written: then the file of
// that name stays as it was.
bool ExtractEntry(GobList& state, const GobEntry& entry) {
  if (const char* problem = NameProblem(entry.name)) {
    SayNotExtracted(state, entry, problem);
    return true;
  }
  if (!state.outputDir) state.outputDir.emplace("");
  const std::string path = state.outputDir->PathForCreate(entry.name);
  if (state.outputDir->Has(entry.name)) {
    if (host::IsDirectory(path)) {
      SayNotExtracted(state, entry, "a directory of that name is in the way");
      return true;
    }
    if (host::IsReadOnlyFile(path)) {
      SayNotExtracted(state, entry, "a read-only file of that name is in the way");
      return true;
    }
  }
  host::ReplacingFile file;
  host::FileResult written = file.CreateAtHostPath(path, host::Existing::kReplace);
  if (!written) {
    SayNotExtracted(state, entry,
                    ("the file cannot be created" + host::ReasonText(written.error)).c_str());
    return true;
  }
  CopyResult copy = CopyEntry(state.archive, entry.start, entry.size, state.copyBuf,
                              [&](const uint8_t* bytes, size_t n) {
                                written = file.Write(bytes, n);
                                return bool(written);
                              });
  if (written) written = file.Commit(host::ReplacingFile::Flush::kNoFlush);
  if (copy.writeFailed || !written) {
    host::FlushOutput(state.out);
    std::fprintf(state.err,
                 "%s: \"%s\" cannot be written whole%s; the file of that name stays "
                 "as it was\n",
                 host::ProgramName().c_str(), entry.name.c_str(),
                 host::ReasonText(written.error).c_str());
    return false;
  }
  state.outputDir->Added(path);
  ++state.extracted;
  return true;
}

// The archive cannot be opened: its name and the system's reason on state.err.
void SayCannotOpen(const GobList& state) {
  std::error_code why = host::ReadProblem(host::ResolveDosName(state.archiveName));
  std::fprintf(state.err, "%s: cannot open %s%s%s\n", host::ProgramName().c_str(),
               state.archiveName.c_str(), why ? ": " : "", why ? why.message().c_str() : "");
}

}  // namespace

host::Stop GobStop(const char* text) {
  return host::Stop{std::string("Error: ") + text, kErrorStatus, host::StopStream::kStdout};
}

void ListGob(GobList& state) {
  if (!state.archive.Open(state.archiveName)) {
    SayCannotOpen(state);
    throw GobStop(kCantOpen);
  }

  // Header bytes past the end of a short file read as 0; such a file fails one of the
  // tests below.
  auto headerBytes = state.archive.ReadZeroFilled(0, kHeaderSize);
  state.header = *ReadGobHeader(headerBytes);
  if (!HasGobSignature(state.header)) throw GobStop(kNotGob);
  if (state.header.dirOffset < 0) throw GobStop(kDirBelow);
  if (state.header.dirOffset > kMaxDirOffset) throw GobStop(kDirAbove);

  // A directory offset at or near the end of the file leaves no count to read: that is
  // no archive with zero entries.
  uint8_t countBytes[kCountSize];
  if (state.archive.ReadAt(state.header.dirOffset, countBytes, kCountSize) != kCountSize)
    throw GobStop(kBadCount);
  state.nEntries = host::LoadI32(countBytes);
  if (state.nEntries < 0 || state.nEntries > kMaxEntries) throw GobStop(kBadCount);

  std::fprintf(state.out, "%s\n", GobHeading());
  state.entryPos = static_cast<int64_t>(state.header.dirOffset) + kCountSize;
  for (int32_t i = 0; i < state.nEntries; ++i, state.entryPos += kEntrySize) {
    if (state.archive.ReadAt(state.entryPos, state.entryBuf.data(), kEntrySize) != kEntrySize)
      throw GobStop(kCantReadEntry);
    GobEntry entry = *ReadGobEntry(host::ByteView(state.entryBuf));
    std::fprintf(state.out, "%s\n", GobEntryLine(entry).c_str());
    ++state.listed;
    if (entry.start < 0) throw GobStop(kStartBelow);
    if (entry.start > kMaxStart) throw GobStop(kStartAbove);
    if (!ExtractEntry(state, entry)) throw GobStop(kCantWriteEntry);
  }
  state.archive.Close();
}

int RunGoblist(int argc, char** argv) {
  if (argc < 2) throw GobStop(kMissingArguments);
  auto state = std::make_unique<GobList>();
  state->archiveName = argv[1];
  ListGob(*state);
  return 0;
}

}  // namespace goblist
