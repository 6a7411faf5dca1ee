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
#include "host/video/image_png.h"
#include "level/lev_reader.h"

namespace levpng {

const char* const kLevpngUsage =
    "levpng - draws a DF level file (LEV 2.1) as a map picture\n"
    "usage: levpng LEVEL.LEV OUT.PNG [--size PIXELS] [--sector N]\n"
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
  std::optional<std::vector<uint8_t>> bytes = host::ReadWholeFile(p.levelName);
  if (!bytes) {
    const std::error_code why = host::ReadProblem(levelPath);
    throw host::Failure("cannot read " + p.levelName + (why ? ": " + why.message() : ""));
  }
  level::LevLevel level;
  try {
    level = level::ReadLevel(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  } catch (const level::TextError& e) {
    throw host::Failure(p.levelName + ": " + e.what());
  }
  bytes.reset();
  const int sectors = static_cast<int>(level.sectors.size());
  if (p.markedSector >= sectors)
    throw host::Failure("--sector " + std::to_string(p.markedSector) + ": " +
                        (sectors ? "the level's sectors are 0 to " + std::to_string(sectors - 1)
                                 : "the level has no sectors"));
  for (const level::LevNotice& w : level.warnings)
    console.Warn(p.levelName + ": line " + std::to_string(w.line) + ": " + w.text);
  for (const std::string& w : PictureWarnings(level)) console.Warn(p.levelName + ": " + w);

  LevelPicture picture(p.size);
  if (!picture.Ok())
    throw host::Failure("not enough memory for a picture of " + std::to_string(p.size) + " x " +
                        std::to_string(p.size) + " pixels");
  if (!DrawLevel(level, {p.size, p.markedSector}, picture))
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
  console.Summary(Summary(p, level));
  return 0;
}

}  // namespace levpng
