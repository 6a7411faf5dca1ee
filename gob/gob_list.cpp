#include "gob/gob_list.h"

#include <memory>

#include "host/core/file_info.h"
#include "host/core/replace_file.h"

namespace goblist {
namespace {

// Writes the entry as a file of the current directory. A name that cannot be created
// skips the entry without a word; true then too. False only when the file was created
// but its bytes could not all be written: then the file of that name stays as it was.
bool ExtractEntry(GobList& state, const GobEntry& entry) {
  if (!IsPlainFileName(entry.name)) return true;
  if (!state.outputDir) state.outputDir.emplace("");
  const std::string path = state.outputDir->PathForCreate(entry.name);
  if (state.outputDir->Has(entry.name) && host::IsReadOnlyFile(path)) return true;
  host::ReplacingFile file;
  if (!file.CreateAtHostPath(path, host::Existing::kReplace)) return true;
  CopyResult copy =
      CopyEntry(state.archive, entry.start, entry.size, state.copyBuf,
                [&file](const uint8_t* bytes, size_t n) { return bool(file.Write(bytes, n)); });
  if (copy.writeFailed || !file.Commit(host::ReplacingFile::Flush::kNoFlush)) return false;
  state.outputDir->Added(path);
  ++state.extracted;
  return true;
}

}  // namespace

const char* GobErrorText(GobError error) {
  switch (error) {
    case GobError::kNone:
      return "";
    case GobError::kMissingArguments:
      return "missing arguments";
    case GobError::kCantOpen:
      return "can't open GOB file";
    case GobError::kNotGob:
      return "not a GOB file";
    case GobError::kDirBelow:
      return "Bad GOB dir <";
    case GobError::kDirAbove:
      return "Bad GOB dir >";
    case GobError::kBadCount:
      return "Bad number of entries";
    case GobError::kCantReadEntry:
      return "Can't read GOB entry";
    case GobError::kStartBelow:
      return "Bad GOB start <";
    case GobError::kStartAbove:
      return "Bad GOB start >";
    case GobError::kCantWriteEntry:
      return "Can't write GOB entry";
  }
  return "";
}

GobError ListGob(GobList& state, std::FILE* out) {
  if (!state.archive.Open(state.archiveName)) return GobError::kCantOpen;

  // Header bytes past the end of a short file read as 0; such a file fails one of the
  // tests below.
  auto headerBytes = state.archive.ReadZeroFilled(0, kHeaderSize);
  state.header = *ReadGobHeader(headerBytes);
  if (!HasGobSignature(state.header)) return GobError::kNotGob;
  if (state.header.dirOffset < 0) return GobError::kDirBelow;
  if (state.header.dirOffset > kMaxDirOffset) return GobError::kDirAbove;

  // A directory offset at or near the end of the file leaves no count to read: that is
  // no archive with zero entries.
  uint8_t countBytes[kCountSize];
  if (state.archive.ReadAt(state.header.dirOffset, countBytes, kCountSize) != kCountSize)
    return GobError::kBadCount;
  state.nEntries = host::LoadI32(countBytes);
  if (state.nEntries < 0 || state.nEntries > kMaxEntries) return GobError::kBadCount;

  std::fprintf(out, "%s\n", GobHeading());
  state.entryPos = static_cast<int64_t>(state.header.dirOffset) + kCountSize;
  for (int32_t i = 0; i < state.nEntries; ++i, state.entryPos += kEntrySize) {
    if (state.archive.ReadAt(state.entryPos, state.entryBuf.data(), kEntrySize) != kEntrySize)
      return GobError::kCantReadEntry;
    GobEntry entry = *ReadGobEntry(host::ByteView(state.entryBuf));
    std::fprintf(out, "%s\n", GobEntryLine(entry).c_str());
    ++state.listed;
    if (entry.start < 0) return GobError::kStartBelow;
    if (entry.start > kMaxStart) return GobError::kStartAbove;
    if (!ExtractEntry(state, entry)) return GobError::kCantWriteEntry;
  }
  state.archive.Close();
  return GobError::kNone;
}

int RunGoblist(int argc, char** argv, std::FILE* out) {
  GobError error = GobError::kMissingArguments;
  if (argc >= 2) {
    auto state = std::make_unique<GobList>();
    state->archiveName = argv[1];
    error = ListGob(*state, out);
  }
  if (error == GobError::kNone) return 0;
  std::fprintf(out, "Error: %s\n", GobErrorText(error));
  return 255;
}

}  // namespace goblist
