#include "levelconv/gorvex_front.h"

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
  if (names.size() == 2) g.WadName = *names[0];
  g.MapName = names.back()->substr(0, kMapNameLength);
  g.WadName = CompleteWadName(g.WadName);
}

void OpenWad(Gorvex& g) {
  try {
    g.wad = wad::WadDirectory::Open(g.WadName);
  } catch (const wad::LumpError& e) {
    if (e.Fault() == wad::LumpFault::kCannotOpen)
      Stop("Can't open file " + g.WadName +
           SecondLine(g.WadName, host::ReadProblemText(g.WadName)));
    if (e.Fault() == wad::LumpFault::kNotWad) Stop(g.WadName + " is not a WAD file!");
    Stop(g.WadName + " is cut short: its directory lies outside the file");
  }
  g.MapName = host::UpperAscii(g.MapName);
}

void LoadMapLumps(Gorvex& g) {
  try {
    g.lumps = levelconv::LoadMapLumps(*g.wad, g.WadName, g.MapName);
  } catch (const MapError& e) {
    Stop(e.what());
  }
}

}  // namespace levelconv
