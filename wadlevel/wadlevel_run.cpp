#include "wadlevel/wadlevel_run.h"

#include <cstdio>
#include <memory>
#include <new>

#include "gob/gob_names.h"
#include "gob/gob_writer.h"
#include "host/core/command_options.h"
#include "host/core/console.h"
#include "host/core/dos_files.h"
#include "host/core/exit_hooks.h"
#include "host/core/file_info.h"
#include "host/core/program_main.h"
#include "host/core/text.h"
#include "levelconv/map_lumps.h"
#include "pictures/sprite_pictures.h"
#include "wad/lump_window.h"
#include "wad/picture_error.h"
#include "wadlevel/level_palette.h"
#include "wadlevel/mission.h"
#include "wadlevel/mission_error.h"

namespace wadlevel {

const char* const kWadlevelUsage =
    "wadlevel - makes a DOOM map a DF mission: one GOB archive with the level, its objects,\n"
    "scripts, goals, level list and textures\n"
    "usage: wadlevel WAD MAP --palette PAL [-o OUT.GOB] [--name NAME] [--things FILE]\n"
    "                [--textures WAD]... [--colours all] [--verbose]\n"
    "  --palette PAL    the palette of the level the mission replaces (768 bytes)\n"
    "  -o OUT.GOB       the archive to write (default: MAP.GOB)\n"
    "  --name NAME      the level's name, at most 8 characters (default SECBASE)\n"
    "  --things FILE    a table of DOOM things as DF objects instead of the default\n"
    "  --textures WAD   a further WAD for textures, patches and flats (repeatable)\n"
    "  --colours all    draw textures in colours 1 to 255, not only 32 to 255\n"
    "  --verbose        list each thing and each line special by number";

namespace {

constexpr int kUsageStatus = 2;
constexpr size_t kMaxLevelName = 8;

[[noreturn]] void UsageStop(const std::string& problem) {
  host::Stop stop = host::Failure(problem, kUsageStatus);
  stop.text += "\n";
  stop.text += kWadlevelUsage;
  throw stop;
}

std::string Plural(int n, const std::string& what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

template <typename Counts>
std::string Listed(const Counts& counts) {
  std::string text;
  for (const auto& [name, n] : counts)
    text += (text.empty() ? "" : ", ") + name + " " + std::to_string(n);
  return text;
}

std::vector<uint8_t> ReadInput(const std::string& name, const char* what) {
  std::optional<std::vector<uint8_t>> bytes = host::ReadWholeFile(name);
  if (!bytes) {
    const std::error_code why = host::ReadProblem(host::ResolveDosName(name));
    throw host::Failure(std::string("cannot read the ") + what + " " + name +
                        (why ? ": " + why.message() : ""));
  }
  return std::move(*bytes);
}

wad::WadDirectory OpenWad(const std::string& name) {
  try {
    return wad::WadDirectory::Open(name);
  } catch (const wad::LumpError& e) {
    throw host::Failure(e.what());
  }
}

// The report: the archive's files, then what the level holds and what was left out.
void Report(const Wadlevel& s, const Mission& m, int64_t archiveSize, WadlevelConsole& console) {
  console.Line(s.output + ": " + Plural(static_cast<int>(m.files.size()), "file") + ", " +
               std::to_string(archiveSize) + " bytes");
  for (const MissionFile& f : m.files)
    console.Line("  " + f.name + " " + std::to_string(f.bytes.size()) + " bytes");
  console.Line("sectors: " + std::to_string(m.sectors) + " (" + std::to_string(m.convertedSectors) +
               " of " + s.mapName + ", 1 for the level's end)");
  console.Line("walls: " + std::to_string(m.walls));
  int objects = 0;
  for (const auto& [logic, n] : m.objectsByLogic) objects += n;
  console.Line("objects: " + std::to_string(objects) + " (" + Listed(m.objectsByLogic) + ")");
  console.Line("INF items: " + std::to_string(m.infItems) + " (" + Listed(m.infClasses) + ")");
  const TextureCounts& t = m.textures;
  std::string kinds = Plural(t.walls, "wall texture") + ", " + Plural(t.flats, "flat");
  if (t.missing > 0) kinds += ", 1 for the textures found in no WAD";
  console.Line("textures: " + Plural(m.bmFiles, "BM file") + " (" + kinds + "), " +
               std::to_string(t.transparent) + " transparent, " + std::to_string(t.heightened) +
               " made a power of two high");
  for (const std::string& line : m.tally.Lines()) console.Line(line);
  if (s.verbose)
    for (const std::string& line : m.tally.Details()) console.Line(line);
}

void WriteArchive(const Wadlevel& s, const Mission& m, int64_t& size) {
  std::vector<gob::PlannedEntry> planned;
  for (const MissionFile& f : m.files)
    planned.push_back({f.name, static_cast<int64_t>(f.bytes.size())});
  std::string why;
  std::optional<gob::GobPlan> plan = gob::PlanGobArchive(planned, &why);
  if (!plan) throw host::Failure(s.output + ": cannot hold the mission: " + why);
  size = plan->fileSize;
  const std::string hostPath = host::ResolveDosNameForCreate(s.output);
  if (host::IsDirectory(hostPath)) throw host::Failure(s.output + ": is a directory");
  gob::GobArchiveWriter writer(std::move(*plan));
  bool written = writer.Create(hostPath);
  for (size_t i = 0; written && i < m.files.size(); ++i)
    written = writer.Write(m.files[i].bytes.data(), m.files[i].bytes.size());
  // Renamed into place without a flush to disk: the mission is made again from its map
  // in a moment, and the flush took longer than the conversion.
  if (!written || !writer.Commit(host::ReplacingFile::Flush::kNoFlush))
    throw host::Failure("cannot write " + s.output + ": " + writer.Error().message());
}

}  // namespace

void WadlevelConsole::Line(const std::string& line) {
  if (out_) {
    out_->append(line).append("\n");
    return;
  }
  host::Print(line + "\n");
}

void WadlevelConsole::Warn(const std::string& text) {
  const std::string line = host::ProgramName() + ": warning: " + text + "\n";
  if (err_) {
    err_->append(line);
    return;
  }
  std::fflush(stdout);
  std::fputs(line.c_str(), stderr);
}

Wadlevel ReadWadlevelArguments(const std::vector<std::string>& args) {
  const std::vector<host::OptionRule> rules = {{"--palette", "a palette file"},
                                               {"-o", "an archive name"},
                                               {"--name", "a level name"},
                                               {"--things", "a thing table"},
                                               {"--textures", "a WAD file"},
                                               {"--colours", "all"},
                                               {"--verbose", ""}};
  host::CommandLine line;
  try {
    line = host::ReadCommandLine(args, rules);
  } catch (const host::OptionError& e) {
    UsageStop(e.what());
  }
  if (line.operands.size() != 2)
    UsageStop(line.operands.size() < 2 ? "a WAD file and a map name are needed"
                                       : "too many names: a WAD file and a map name are needed");
  Wadlevel s;
  s.wadName = line.operands[0];
  s.mapName = host::UpperAscii(line.operands[1]);
  if (s.mapName.empty() || s.mapName.size() > wad::kLumpNameSize)
    UsageStop("the map name \"" + line.operands[1] + "\" is not a lump name of 1 to 8 characters");
  const std::optional<std::string> palette = line.Value("--palette");
  if (!palette) UsageStop("--palette is needed: the textures are drawn in the level's palette");
  s.palette = *palette;
  s.output = line.Value("-o").value_or(s.mapName + ".GOB");
  if (std::optional<std::string> name = line.Value("--name")) {
    s.levelName = host::UpperAscii(*name);
    const std::string whyNot = gob::WhyNotDosName(s.levelName + ".LEV");
    if (s.levelName.empty() || s.levelName.size() > kMaxLevelName ||
        s.levelName.find('.') != std::string::npos || !whyNot.empty())
      UsageStop(
          "--name takes a level name of 1 to 8 letters, digits or the signs DOS names allow, not "
          "\"" +
          *name + "\"");
  }
  s.thingsFile = line.Value("--things").value_or("");
  for (const host::GivenOption& o : line.options)
    if (o.name == "--textures") s.textureWads.push_back(o.value);
  if (std::optional<std::string> colours = line.Value("--colours")) {
    if (*colours != "all") UsageStop("--colours takes only \"all\", not \"" + *colours + "\"");
    s.allColours = true;
  }
  s.verbose = line.Has("--verbose");
  return s;
}

int RunWadlevel(const Wadlevel& s, WadlevelConsole console) {
  const std::string outputPath = host::ResolveDosNameForCreate(s.output);
  std::vector<std::string> inputs = {s.wadName, s.palette};
  if (!s.thingsFile.empty()) inputs.push_back(s.thingsFile);
  inputs.insert(inputs.end(), s.textureWads.begin(), s.textureWads.end());
  for (const std::string& input : inputs)
    if (host::SameFile(host::ResolveDosName(input), outputPath))
      throw host::Failure(s.output + " is " + input + " itself; the archive would replace it");

  MissionRequest request;
  try {
    const std::vector<uint8_t> bytes = ReadInput(s.palette, "palette");
    request.palette = ReadLevelPalette(bytes, s.palette);
  } catch (const pictures::BadInput& e) {
    throw host::Failure(e.what());
  }
  if (!s.thingsFile.empty()) {
    const std::vector<uint8_t> text = ReadInput(s.thingsFile, "thing table");
    try {
      request.things = ThingTable::Parse(
          std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    } catch (const ThingTableError& e) {
      throw host::Failure(s.thingsFile + ": " + e.what());
    }
  }
  const wad::WadDirectory wad = OpenWad(s.wadName);
  std::vector<std::unique_ptr<wad::WadDirectory>> textureWads;
  for (const std::string& name : s.textureWads) {
    textureWads.push_back(std::make_unique<wad::WadDirectory>(OpenWad(name)));
    request.textureWads.push_back(textureWads.back().get());
  }
  request.wad = &wad;
  request.mapName = s.mapName;
  request.levelName = s.levelName;
  request.firstColour = s.allColours ? kAllColoursFirst : kLevelColoursFirst;

  Mission mission;
  try {
    mission = BuildMission(request);
  } catch (const levelconv::MapError& e) {
    const std::string what = e.what();
    throw host::Failure(what.find(s.wadName) == std::string::npos ? s.wadName + ": " + what : what);
  } catch (const wad::LumpError& e) {
    throw host::Failure(s.mapName + ": " + e.what());
  } catch (const wad::PictureError& e) {
    throw host::Failure(e.what());
  } catch (const pictures::BadInput& e) {
    throw host::Failure(e.what());
  } catch (const MissionError& e) {
    throw host::Failure(s.wadName + ": " + e.what());
  } catch (const std::bad_alloc&) {
    throw host::Failure(s.wadName + ": " + s.mapName + ": not enough memory");
  }
  int64_t size = 0;
  WriteArchive(s, mission, size);
  for (const std::string& w : mission.warnings) console.Warn(w);
  Report(s, mission, size, console);
  return 0;
}

}  // namespace wadlevel
