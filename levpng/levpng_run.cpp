#include "levpng/levpng_run.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "host/core/command_options.h"
#include "host/core/console.h"
#include "host/core/dos_files.h"
#include "host/core/exit_hooks.h"
#include "host/core/file_info.h"
#include "host/core/program_main.h"
#include "host/core/replace_file.h"
#include "host/core/standard_streams.h"
#include "host/core/text.h"
#include "host/video/image_png.h"
#include "level/file_source.h"
#include "level/lev_reader.h"
#include "levpng/level_marks.h"

namespace levpng {

const char* const kLevpngUsage =
    "levpng - draws a DF level file (LEV 2.1) as a map picture\n"
    "usage: levpng LEVEL.LEV|ARCHIVE.GOB OUT.PNG [--size PIXELS] [--sector N]\n"
    "  the level's objects (NAME.O) and scripts (NAME.INF) beside it mark the player,\n"
    "  enemies, items and exit sectors\n"
    "  --size PIXELS  width and height of the picture, 64 to 8192 (default 1024)\n"
    "  --sector N     marks sector N, counted from 0 in the order of the file";

namespace {

constexpr int kUsageStatus = 2;

[[noreturn]] void UsageStop(const std::string& problem) {
  host::Stop stop = host::Failure(problem, kUsageStatus);
  stop.text += "\n";
  stop.text += kLevpngUsage;
  throw stop;
}

int OptionNumber(std::string_view option, std::string_view value, int low, int high) {
  int n = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (value.empty() || ec != std::errc() || end != value.data() + value.size() || n < low ||
      n > high)
    UsageStop(std::string(option) + " takes a whole number from " + std::to_string(low) + " to " +
              std::to_string(high) + ", not \"" + std::string(value) + "\"");
  return n;
}

std::string Fixed(double v) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

std::string Counted(size_t n, const std::string& what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

std::string Summary(const Levpng& p, const level::LevLevel& level) {
  size_t walls = 0;
  for (const level::LevSector& s : level.sectors) walls += s.walls.size();
  std::string line = p.pictureName + ": " + Counted(level.sectors.size(), "sector") + ", " +
                     Counted(walls, "wall") + ", ";
  LevelExtent e = ExtentOf(level);
  if (e.empty) return line + "no extent";
  return line + "X " + Fixed(e.minX) + " to " + Fixed(e.maxX) + ", Z " + Fixed(e.minZ) + " to " +
         Fixed(e.maxZ) + " (" + Fixed(e.maxX - e.minX) + " x " + Fixed(e.maxZ - e.minZ) + " units)";
}

// A level's text and the texts of its objects and scripts, when they lie beside it.
struct LevelTexts {
  std::string levelName;  // for messages: the file, or ARCHIVE:ENTRY
  std::string level;
  std::optional<std::string> objects, scripts;
  std::string objectsName, scriptsName;  // for messages
};

std::string Text(const std::vector<uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

std::string WithoutExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.find_last_of("/\\");
  return dot == std::string::npos || (slash != std::string::npos && dot < slash)
             ? name
             : name.substr(0, dot);
}

bool HasExtension(const std::string& name, std::string_view extension) {
  return name.size() > extension.size() &&
         host::EqualIgnoringCase(std::string_view(name).substr(name.size() - extension.size()),
                                 extension);
}

// The first LEV entry of an archive, with the O and INF entries of its name, read
// through the one source of a level's files that levcheck reads too.
LevelTexts ArchiveTexts(const std::string& name, LevpngConsole& console) {
  try {
    const level::GobSource archive(name);
    std::vector<std::string> levels;
    for (const std::string& entry : archive.Names())
      if (HasExtension(entry, ".LEV")) levels.push_back(entry);
    if (levels.empty()) throw host::Failure(name + " holds no level file (NAME.LEV)");
    if (levels.size() > 1)
      console.Warn(name + " holds " + std::to_string(levels.size()) + " level files; drawing " +
                   levels[0]);
    LevelTexts texts;
    texts.levelName = archive.Shown(levels[0]);
    texts.level = Text(archive.Read(levels[0]));
    const std::string base = WithoutExtension(levels[0]);
    if (const auto objects = archive.Find(base + ".O")) {
      texts.objects = Text(archive.Read(*objects));
      texts.objectsName = archive.Shown(*objects);
    }
    if (const auto scripts = archive.Find(base + ".INF")) {
      texts.scripts = Text(archive.Read(*scripts));
      texts.scriptsName = archive.Shown(*scripts);
    }
    return texts;
  } catch (const level::SourceError& e) {
    throw host::Failure(name + ": " + e.what());
  }
}

LevelTexts ReadLevelTexts(const std::string& name, LevpngConsole& console) {
  std::optional<std::vector<uint8_t>> bytes = host::ReadWholeFile(name);
  if (!bytes) {
    const std::error_code why = host::ReadProblem(host::ResolveDosName(name));
    throw host::Failure("cannot read " + name + (why ? ": " + why.message() : ""));
  }
  if (bytes->size() >= 3 && std::equal(bytes->begin(), bytes->begin() + 3, "GOB"))
    return ArchiveTexts(name, console);
  LevelTexts texts;
  texts.levelName = name;
  texts.level = Text(*bytes);
  const std::string base = WithoutExtension(name);
  texts.objectsName = base + ".O";
  texts.scriptsName = base + ".INF";
  if (auto o = host::ReadWholeFile(texts.objectsName)) texts.objects = Text(*o);
  if (auto inf = host::ReadWholeFile(texts.scriptsName)) texts.scripts = Text(*inf);
  return texts;
}

template <typename File>
void WarnOfFaults(const File& file, const std::string& name, LevpngConsole& console) {
  if (file.faults.Empty()) return;
  const level::TextFault& first = file.faults.list.front();
  const size_t n = file.faults.list.size() + static_cast<size_t>(file.faults.leftOut);
  console.Warn(name + ": line " + std::to_string(first.line) + ": " + first.text +
               (n > 1 ? " (and " + std::to_string(n - 1) + " more)" : "") +
               "; the marks are those read");
}

}  // namespace

void LevpngConsole::Summary(const std::string& line) {
  if (out_) {
    out_->append(line).append("\n");
    return;
  }
  host::Print(line + "\n");
}

void LevpngConsole::Warn(const std::string& text) {
  const std::string line = host::ProgramName() + ": warning: " + text + "\n";
  if (err_) {
    err_->append(line);
    return;
  }
  host::FlushOutput(stdout);
  std::fputs(line.c_str(), stderr);
}

Levpng ReadLevpngArguments(const std::vector<std::string>& args) {
  Levpng p;
  host::CommandLine line;
  try {
    line = host::ReadCommandLine(args, {{"--size", "a number"}, {"--sector", "a number"}});
  } catch (const host::OptionError& e) {
    UsageStop(e.what());
  }
  if (auto size = line.Value("--size"))
    p.size = OptionNumber("--size", *size, kMinPictureSize, kMaxPictureSize);
  if (auto sector = line.Value("--sector"))
    p.markedSector = OptionNumber("--sector", *sector, 0, INT32_MAX);
  const std::vector<std::string>& names = line.operands;
  if (names.size() != 2)
    UsageStop(names.size() < 2 ? "a level file and a picture file are needed"
                               : "too many file names");
  p.levelName = names[0];
  p.pictureName = names[1];
  return p;
}

int RunLevpng(const Levpng& p, LevpngConsole console) {
  const std::string levelPath = host::ResolveDosName(p.levelName);
  if (host::SameFile(levelPath, p.pictureName))
    throw host::Failure(p.pictureName + " is the level file itself; the picture would replace it");
  const LevelTexts texts = ReadLevelTexts(p.levelName, console);
  level::LevLevel level;
  try {
    level = level::ReadLevel(texts.level);
  } catch (const level::TextError& e) {
    throw host::Failure(texts.levelName + ": " + e.what());
  }
  std::optional<level::ObjectFile> objects;
  std::optional<level::InfFile> scripts;
  if (texts.objects) {
    objects = level::ReadObjectFile(*texts.objects);
    WarnOfFaults(*objects, texts.objectsName, console);
  }
  if (texts.scripts) {
    scripts = level::ReadInfFile(*texts.scripts);
    WarnOfFaults(*scripts, texts.scriptsName, console);
  }
  const int sectors = static_cast<int>(level.sectors.size());
  if (p.markedSector >= sectors)
    throw host::Failure("--sector " + std::to_string(p.markedSector) + ": " +
                        (sectors ? "the level's sectors are 0 to " + std::to_string(sectors - 1)
                                 : "the level has no sectors"));
  for (const level::LevNotice& w : level.warnings)
    console.Warn(texts.levelName + ": line " + std::to_string(w.line) + ": " + w.text);
  for (const std::string& w : PictureWarnings(level)) console.Warn(texts.levelName + ": " + w);

  LevelPicture picture(p.size);
  if (!picture.Ok())
    throw host::Failure("not enough memory for a picture of " + std::to_string(p.size) + " x " +
                        std::to_string(p.size) + " pixels");
  std::optional<LevelMarks> marks;
  if (objects || scripts)
    marks = MarksOf(level, objects ? &*objects : nullptr, scripts ? &*scripts : nullptr);
  if (!DrawLevel(level, {p.size, p.markedSector, marks ? &*marks : nullptr}, picture))
    throw host::Failure("cannot draw the level: not enough memory");

  cairo_surface_t* surface = picture.Surface();
  std::vector<uint8_t> png;
  if (!host::EncodeXrgbPng(p.size, p.size, cairo_image_surface_get_data(surface),
                           static_cast<size_t>(cairo_image_surface_get_stride(surface)), png))
    throw host::Failure("cannot write " + p.pictureName + ": the picture cannot be encoded");
  host::ReplacingFile file;
  host::FileResult written = file.CreateAtHostPath(p.pictureName, host::Existing::kFollow);
  if (!written)
    throw host::Failure("cannot create " + p.pictureName + ": " + written.error.message());
  written = file.Write(png.data(), png.size());
  // Renamed into place without a flush to disk: the picture is made again from its
  // level in a moment.
  if (written) written = file.Commit(host::ReplacingFile::Flush::kNoFlush);
  if (!written)
    throw host::Failure("cannot write " + p.pictureName + ": " + written.error.message());
  console.Summary(Summary(p, level) + (marks ? "; " + MarksSummary(*marks) : ""));
  return 0;
}

}  // namespace levpng
