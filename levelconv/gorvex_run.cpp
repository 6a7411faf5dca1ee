#include "levelconv/gorvex_run.h"

#include <new>

#include "host/core/replace_file.h"
#include "host/core/text.h"
#include "levelconv/geometry.h"
#include "levelconv/gorvex_front.h"
#include "levelconv/gorvex_stop.h"

namespace levelconv {
namespace {

// A failed write or rename of the level file.
constexpr int kWriteErrorCode = 101;

class FileSink : public level::LevSink {
 public:
  explicit FileSink(host::ReplacingFile& file) : file_(file) {}
  void Write(std::string_view text) override {
    if (host::FileResult written = file_.Write(text.data(), text.size()); !written)
      WriteFailed(written);
  }
  // The DOS program's message, then the system's reason on a line of its own.
  [[noreturn]] static void WriteFailed(const host::FileResult& why) {
    Stop("Some disturbance in the Force with the code " + std::to_string(kWriteErrorCode) +
         SecondLine(kLevelFileName, host::ReasonText(why.error)));
  }

 private:
  host::ReplacingFile& file_;
};

// gorvex's console lines for the steps of the conversion.
void ShowProgress(ConsoleOut& console, bool keepTextures, Progress step, int sector) {
  switch (step) {
    case Progress::kListStart:
      console.Line(keepTextures ? "Creating texture and wall lists..." : "Creating wall list...");
      break;
    case Progress::kListSector:
    case Progress::kAssembleSector:
      console.SectorProgress(sector);
      break;
    case Progress::kListEnd:
      console.Put("\n");
      break;
    case Progress::kAssembleStart:
      console.Line("Assembling sectors...");
      break;
    case Progress::kAssembleEnd:
      if (sector > 0) console.EndProgress();
      break;
  }
}

}  // namespace

level::LevHeader GorvexHeader() {
  level::LevHeader h;
  h.comment = "This file has been created by gorvex converter";
  h.levelName = "SECBASE";
  h.palette = "secbase.pal";
  h.music = "AVENGE.GMD";
  h.parallaxX = h.parallaxZ = 1024;
  return h;
}

void WriteLevel(Gorvex& g, level::LevSink& sink) {
  MapConversion conversion(g.lumps, g.KeepTextures);
  WriteMapLevel(conversion, GorvexHeader(), sink, [&](Progress step, int sector) {
    ShowProgress(g.console, g.KeepTextures, step, sector);
  });
}

int RunGorvex(Gorvex& g, const std::vector<std::string>& args, level::LevSink* sink) {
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
  } catch (const wad::RecordError& e) {
    g.console.Line("Record " + std::to_string(e.Index()) + " is outside " + e.Lump() +
                   ", which holds " + std::to_string(e.Count()) + " records");
    return kStatusFailed;
  } catch (const std::bad_alloc&) {
    g.console.Line("Uh-oh. Not enough memory.");
    return kStatusFailed;
  }
}

}  // namespace levelconv
