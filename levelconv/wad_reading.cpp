#include "levelconv/wad_reading.h"

#include "host/core/dos_files.h"
#include "host/core/text.h"
#include "levelconv/gorvex_stop.h"

namespace levelconv {

const char* const kUsageText =
    "GORVEX - converts DOOM levels (geometry only!) to DF\n"
    "Use: gorvex wadname mapname [/t]\n"
    "or gorvex mapname [/t]\n"
    "wadname - name of WAD file (default - doom2.wad)\n"
    "mapname - DOOM map name in MAPxx or ExMx notation\n"
    "add /t switch to keep DOOM textures. Default - all textures are set to IF1.BM\n"
    "program creates the file secbase.lev containing \"converted\" level\n";

namespace {

constexpr size_t kMapNameLength = 8;

}  // namespace

bool IsTextureSwitch(std::string_view arg) {
  return arg.size() == 2 && (arg[0] == '/' || arg[0] == '-') && (arg[1] == 't' || arg[1] == 'T');
}

// Only a dot among the last four characters counts as an extension: "doom2" becomes "doom2.wad"
// and "a.wad" stays, but "my.levels" becomes "my.levels.wad".
std::string CompleteWadName(const std::string& name) {
  size_t from = name.size() >= 4 ? name.size() - 4 : 0;
  if (name.find('.', from) != std::string::npos) return name;
  return name + ".wad";
}

void ReadCommandLine(Gorvex& g, const std::vector<std::string>& args) {
  std::vector<const std::string*> names;
  for (const std::string& arg : args) {
    if (IsTextureSwitch(arg)) {
      g.KeepTextures = true;
    } else {
      names.push_back(&arg);
    }
  }
  if (names.empty() || names.size() > 2) {
    std::string usage = kUsageText;
    usage.pop_back();  // the stop's message gets its own line end
    Stop(usage, kStatusUsage);
  }
  // A single name is the map's, and WadName then keeps the value it already had.
  if (names.size() == 2) g.WadName = *names[0];
  g.MapName = names.back()->substr(0, kMapNameLength);
  g.WadName = CompleteWadName(g.WadName);
}

void OpenWad(Gorvex& g) {
  if (!OpenWadFile(g.wad, g.WadName))
    Stop("Can't open file " + g.WadName + SecondLine(g.WadName, host::ReadProblemText(g.WadName)));
  if (!g.wad.IsWad()) Stop(g.WadName + " is not a WAD file!");
  g.MapName = host::UpperAscii(g.MapName);
}

// Lump names such as SECTORS repeat for each map, so the map's own entry is found first and the
// search goes on from there. Each call starts again at the top of the directory, which makes the
// order of the loads free.
void LoadMapLump(Gorvex& g, LumpWindow& window, const LumpKind& kind) {
  if (!FindLump(g.wad, g.MapName, false)) Stop("Cannot find " + g.MapName + " in " + g.WadName);
  if (!FindLump(g.wad, kind.name, true))
    Stop(std::string("Cannot find ") + kind.name + " for " + g.MapName);
  OpenLumpWindow(window, kind, g.wad.entry, g.wad, g.MapName);
}

void LoadMapLumps(Gorvex& g) {
  LoadMapLump(g, g.sidedefs, kSidedefs);
  LoadMapLump(g, g.sectors, kSectors);
  LoadMapLump(g, g.vertexes, kVertexes);
  LoadMapLump(g, g.linedefs, kLinedefs);
}

// This and the next three return decoded copies, which stay valid when a later access moves the
// window.
MapVertex VertexAt(Gorvex& g, int index) {
  return DecodeVertex(RecordAt(g.vertexes, index));
}
MapLinedef LinedefAt(Gorvex& g, int index) {
  return DecodeLinedef(RecordAt(g.linedefs, index));
}
MapSidedef SidedefAt(Gorvex& g, int index) {
  return DecodeSidedef(RecordAt(g.sidedefs, index));
}
MapSector SectorAt(Gorvex& g, int index) {
  return DecodeSector(RecordAt(g.sectors, index));
}

}  // namespace levelconv
