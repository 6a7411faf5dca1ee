// The whole-directory reader and gobpack's extraction on any archive. What the reader
// accepts lies within the lister's limits; an archive it calls the game's layout is the
// one the writer plans for the same names and sizes; extraction writes only plain files
// of its output directory.
#include <cstdio>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "gob/gob_pack.h"
#include "gob/gob_reader.h"
#include "gob/gob_writer.h"

namespace {

void CheckArchive(const gob::GobArchive& archive) {
  if (archive.entries.size() > static_cast<size_t>(gob::kMaxEntries)) __builtin_trap();
  std::vector<gob::PlannedEntry> planned;
  for (const gob::GobEntry& entry : archive.entries) {
    if (entry.start < 0 || entry.start > gob::kMaxStart) __builtin_trap();
    planned.push_back({entry.name, entry.size});
  }
  if (!gob::HasGameLayout(archive)) return;
  auto plan = gob::PlanGobArchive(planned, nullptr);
  if (!plan || plan->dirOffset != archive.header.dirOffset || plan->fileSize != archive.fileSize)
    __builtin_trap();
  for (size_t i = 0; i < planned.size(); ++i)
    if (plan->entries[i].start != archive.entries[i].start) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = fuzzing::ScratchWorkingDirectory();
  fuzzing::CleanScratch();
  fuzzing::WriteScratchFile("archive.gob", data, size);
  host::InFile file;
  if (!file.Open(dir + "/archive.gob")) __builtin_trap();
  std::string why;
  auto archive = gob::ReadGobArchive(file, &why);
  if (!archive) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  CheckArchive(*archive);
  // Extraction copies every entry; a few hundred keep a run short.
  if (archive->entries.size() > 256) return 0;
  static std::FILE* sink = std::fopen("/dev/null", "w");
  gobpack::GobPack state;
  state.command = gobpack::Command::kExtract;
  state.archiveName = dir + "/archive.gob";
  state.outputDir = dir + "/out";
  state.out = sink;
  state.err = sink;
  try {
    gobpack::RunCommand(state);
  } catch (const host::Stop&) {
  }
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename() != "archive.gob" && e.path().filename() != "out") __builtin_trap();
  if (std::filesystem::exists(dir + "/out"))
    for (const auto& e : std::filesystem::directory_iterator(dir + "/out"))
      if (!e.is_regular_file()) __builtin_trap();
  return 0;
}
