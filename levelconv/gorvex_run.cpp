#include "levelconv/gorvex_run.h"

#include <new>

#include "host/core/replace_file.h"
#include "host/core/text.h"
#include "levelconv/geometry.h"
#include "levelconv/gorvex_stop.h"
#include "levelconv/wad_reading.h"

namespace levelconv {
namespace {

// A failed write or rename of the level file.
constexpr int kWriteErrorCode = 101;

class FileSink : public level::LevSink {
 public:
  explicit FileSink(host::ReplacingFile& file) : file_(file) {}
  void Write(std::string_view text) override {
    if (!file_.Write(text.data(), text.size())) WriteFailed();
  }
  [[noreturn]] static void WriteFailed() {
    Stop("Some disturbance in the Force with the code " + std::to_string(kWriteErrorCode));
  }

 private:
  host::ReplacingFile& file_;
};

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

std::vector<level::LevTexture> LevTextures(const TextureList& list) {
  if (!list.keepTextures) return {{"IF1.BM"}, {"ISECBSKY.BM"}};
  std::vector<level::LevTexture> textures;
  for (const std::string& name : list.names) textures.push_back({name + ".BM"});
  return textures;
}

namespace {

double Units(int16_t v) {
  return v / 8.0;
}

void ToLev(const SectorBuild& b, level::LevSector& s) {
  s.number = b.number;
  s.ambient = b.ambient;
  s.floorTexture = b.floorTexture;
  s.ceilingTexture = b.ceilingTexture;
  s.floorTail = s.ceilingTail = 2;
  s.floorAltitude = Units(b.floorAltitude);
  s.ceilingAltitude = Units(b.ceilingAltitude);
  s.flags = b.flags;
  s.vertices.resize(b.vertices.size());
  for (size_t i = 0; i < b.vertices.size(); ++i)
    s.vertices[i] = {Units(b.vertices[i].x), Units(b.vertices[i].z)};
  s.walls.resize(b.walls.size());
  for (size_t i = 0; i < b.walls.size(); ++i) {
    const WallRecord& r = b.walls[i];
    level::LevWall& w = s.walls[i];
    w.left = r.left;
    w.right = r.right;
    w.middle = r.middle;
    w.top = r.top;
    w.bottom = r.bottom;
    w.middleOffsets = w.topOffsets = w.bottomOffsets = {Units(r.xOffset), Units(r.yOffset)};
    w.adjoin = w.walk = r.adjoin;
    w.mirror = r.mirror;
    w.firstFlags = r.firstFlags;
    w.thirdFlags = r.thirdFlags;
  }
}

}  // namespace

void WriteLevel(Gorvex& g, level::LevSink& sink) {
  level::LevWriter writer(sink);
  BuildLists(g);
  int sectorCount = g.sectors.Count();
  writer.Begin(GorvexHeader(), LevTextures(g.textureList), sectorCount);
  g.console.Line("Assembling sectors...");
  level::LevSector sector;
  for (int s = 0; s < sectorCount; ++s) {
    g.console.SectorProgress(s);
    AssembleSector(g, s);
    ToLev(g.sectorBuild, sector);
    writer.Sector(sector);
  }
  if (sectorCount > 0) g.console.EndProgress();
  writer.End();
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
    if (!file.Create(kLevelFileName)) Stop(std::string("Cannot create ") + kLevelFileName);
    FileSink fileSink(file);
    WriteLevel(g, fileSink);
    // Renamed into place without a flush to disk: a converted level is made again from
    // its map in milliseconds, and the flush alone took longer than the conversion.
    if (!file.Commit(host::ReplacingFile::Flush::kNoFlush)) FileSink::WriteFailed();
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
