#include "levelconv/gorvex_run.h"

#include <new>

#include "host/core/replace_file.h"
#include "host/core/text.h"
#include "levelconv/geometry.h"
#include "levelconv/gorvex_stop.h"
#include "levelconv/wad_reading.h"

namespace levelconv {
namespace {

// Text is handed to the sink in pieces of about this size.
constexpr size_t kFlushSize = 1 << 16;

// A failed write or rename of the level file.
constexpr int kWriteErrorCode = 101;

class FileSink : public LevelSink {
 public:
  explicit FileSink(host::ReplacingFile& file) : file_(file) {}
  void Write(std::string_view text) override {
    if (host::FileResult written = file_.Write(text.data(), text.size()); !written)
      WriteFailed(written);
  }
  [[noreturn]] static void WriteFailed(const host::FileResult& why) {
    Stop("Some disturbance in the Force with the code " + std::to_string(kWriteErrorCode) +
         SecondLine(kLevelFileName, host::ReasonText(why.error)));
  }

 private:
  host::ReplacingFile& file_;
};

}  // namespace

void WriteLevel(Gorvex& g, LevelSink& sink) {
  std::string text;
  AppendHeader(text);
  BuildLists(g);
  AppendTextures(text, g.textureList);
  int sectorCount = RecordCount(g.sectors);
  AppendSectorCount(text, sectorCount);
  g.console.Line("Assembling sectors...");
  for (int s = 0; s < sectorCount; ++s) {
    g.console.SectorProgress(s);
    AssembleSector(g, s);
    AppendSector(text, g.sectorBuild);
    if (text.size() >= kFlushSize) {
      sink.Write(text);
      text.clear();
    }
  }
  if (sectorCount > 0) g.console.EndProgress();
  sink.Write(text);
}

int RunGorvex(Gorvex& g, const std::vector<std::string>& args, LevelSink* sink) {
  try {
    ReadCommandLine(g, args);
    OpenWad(g);
    LoadMapLumps(g);
    if (sink) {
      WriteLevel(g, *sink);
      return kStatusDone;
    }
    host::ReplacingFile file;
    if (host::FileResult made = file.Create(kLevelFileName); !made)
      Stop(std::string("Cannot create ") + kLevelFileName +
           SecondLine(kLevelFileName, host::ReasonText(made.error)));
    FileSink fileSink(file);
    WriteLevel(g, fileSink);
    // Renamed into place without a flush to disk: a converted level is made again from
    // its map in milliseconds, and the flush alone took longer than the conversion.
    if (host::FileResult committed = file.Commit(host::ReplacingFile::Flush::kNoFlush); !committed)
      FileSink::WriteFailed(committed);
    return kStatusDone;
  } catch (const host::Stop& stop) {
    if (stop.stream != host::StopStream::kStdout) throw;
    g.console.Line(stop.text);
    return stop.status;
  } catch (const std::bad_alloc&) {
    g.console.Line("Uh-oh. Not enough memory.");
    return kStatusFailed;
  }
}

}  // namespace levelconv
