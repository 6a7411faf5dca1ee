#include "pictures/dfpng_program.h"

#include <cstdio>
#include <map>

#include "host/core/console.h"
#include "host/core/dos_files.h"
#include "host/core/exit_hooks.h"
#include "host/core/file_info.h"
#include "host/core/program_main.h"
#include "host/core/replace_file.h"
#include "host/video/image_png.h"
#include "pictures/bm_texture.h"
#include "pictures/manifest.h"
#include "pictures/picture_check.h"
#include "pictures/wax_pictures.h"

namespace pictures {

const char* const kDfpngUsage =
    "Usage: dfpng unpack FILE.WAX|FILE.FME|FILE.BM DIR [--palette FILE.PAL] [--force]\n"
    "       dfpng pack DIR OUT.WAX|OUT.FME|OUT.BM [--palette FILE.PAL] [--colours safe|all]\n"
    "       dfpng check FILE.WAX|FILE.FME|FILE.BM\n"
    "       dfpng palette FILE.PAL OUT.gpl|OUT.png\n"
    "unpack writes one indexed PNG per distinct cell and DIR/manifest.json;\n"
    "pack makes the file again from them, laid out as the game's own files;\n"
    "check warns about what the game needs; palette writes the colours for\n"
    "image editors.\n";

namespace {

constexpr const char* kManifest = "manifest.json";

host::Stop Usage(const std::string& problem) {
  return host::Failure(problem + "\n" + kDfpngUsage, 2);
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string Extension(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return Lower(path.substr(dot + 1));
}

Kind KindOfName(const std::string& path) {
  const std::string ext = Extension(path);
  if (ext == "wax") return Kind::kWax;
  if (ext == "fme") return Kind::kFme;
  if (ext == "bm") return Kind::kBm;
  throw Usage("cannot tell the kind of " + path + " from its name (.WAX, .FME or .BM)");
}

std::string InDir(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::vector<uint8_t> ReadInput(const std::string& path) {
  auto bytes = host::ReadWholeFile(path);
  if (!bytes) throw BadInput(path + ": cannot be read");
  return std::move(*bytes);
}

std::vector<host::Colour> ReadPaletteFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadInput(path);
  return ReadPalette(bytes, path);
}

void Say(const std::string& line) {
  host::Print(line + "\n");
}

SpritePictures UnpackFile(const std::string& path, Kind kind, const host::ByteView& bytes,
                          std::vector<int64_t>* cellOffsets = nullptr) {
  switch (kind) {
    case Kind::kWax:
      return UnpackWax(bytes, path, cellOffsets);
    case Kind::kFme: {
      SpritePictures fme = UnpackFme(bytes, path);
      if (cellOffsets) cellOffsets->push_back(sprite::ReadFrame(bytes, 0)->pCell);
      return fme;
    }
    case Kind::kBm:
      return UnpackBm(bytes, path);
  }
  return {};
}

void Report(const std::string& file, const CheckReport& report) {
  for (const std::string& w : report.warnings) Say(file + ": warning: " + w);
  for (const std::string& n : report.notes) Say(file + ": note: " + n);
}

int Unpack(const Dfpng& state) {
  const std::string& input = state.operands[0];
  const std::string& dir = state.operands[1];
  const Kind kind = KindOfName(input);
  const std::vector<uint8_t> bytes = ReadInput(input);
  SpritePictures sprite = UnpackFile(input, kind, bytes);
  std::vector<host::Colour> palette;
  if (state.palettePath) palette = ReadPaletteFile(*state.palettePath);
  const std::string manifest = InDir(dir, kManifest);
  if (!state.force && host::PathExists(manifest))
    throw BadInput(manifest + ": a description is there already; --force replaces it");
  if (!host::MakeDirectories(dir)) throw BadInput(dir + ": cannot make the directory");
  if (!state.palettePath) {
    std::fprintf(stderr,
                 "%s: no --palette given: the pictures get a grey ramp (index i is grey i)\n",
                 host::ProgramName().c_str());
    palette = GreyRamp();
  }
  for (CellPicture& cell : sprite.cells) {
    cell.image.palette = palette;
    cell.image.transparent = 0;
    if (!host::WritePngFile(cell.image, InDir(dir, cell.png), host::ReplacingFile::Flush::kNoFlush))
      throw BadInput(InDir(dir, cell.png) + ": cannot be written");
  }
  const std::string text = WriteManifest(sprite);
  host::ReplacingFile file;
  if (!(file.CreateAtHostPath(manifest, host::Existing::kFollow) &&
        file.Write(text.data(), text.size()) && file.Commit(host::ReplacingFile::Flush::kNoFlush)))
    throw BadInput(manifest + ": cannot be written");
  Say(dir + ": " + std::to_string(sprite.cells.size()) +
      (sprite.cells.size() == 1 ? " picture" : " pictures") + " and " + kManifest + " from " +
      input);
  return 0;
}

// The pixels of one PNG file as palette indices.
host::IndexedImage LoadPicture(const std::string& path,
                               const std::optional<std::vector<host::Colour>>& palette,
                               ColourSet colours) {
  host::PngPicture png;
  std::string error;
  const std::vector<uint8_t> bytes = ReadInput(path);
  if (!host::DecodePng(bytes, kMaxSide, png, error)) throw BadInput(path + ": " + error);
  if (png.indexed) {
    png.image.palette.clear();
    png.image.transparent.reset();
    return std::move(png.image);
  }
  if (!palette)
    throw BadInput(path + ": not an indexed PNG; --palette is needed to match its colours");
  ColourMatcher matcher(*palette, colours);
  host::IndexedImage image(png.image.width, png.image.height);
  int64_t inexact = 0;
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const uint8_t* p = &png.rgba[4 * i];
    if (p[3] < 128) continue;
    bool exact = false;
    image.pixels[i] = matcher.Match(p[0], p[1], p[2], exact);
    inexact += !exact;
  }
  if (inexact > 0)
    Say(path + ": " + std::to_string(inexact) + " pixels matched no palette colour exactly");
  return image;
}

int Pack(const Dfpng& state) {
  const std::string& dir = state.operands[0];
  const std::string& output = state.operands[1];
  const Kind outputKind = KindOfName(output);
  std::optional<std::vector<host::Colour>> palette;
  if (state.palettePath) palette = ReadPaletteFile(*state.palettePath);
  const std::string manifestPath = InDir(dir, kManifest);
  const std::vector<uint8_t> text = ReadInput(manifestPath);
  Manifest manifest = ReadManifest(std::string(text.begin(), text.end()), manifestPath);
  SpritePictures& sprite = manifest.sprite;
  if (sprite.kind != outputKind)
    throw BadInput(manifestPath + ": describes a " + KindName(sprite.kind) + " file, but " +
                   output + " is named as a " + KindName(outputKind) + " file");
  // Each picture is read once; the last cell that uses it takes it over.
  std::map<std::string, size_t> uses;
  for (const CellPicture& cell : sprite.cells) ++uses[cell.png];
  std::map<std::string, host::IndexedImage> loaded;
  for (CellPicture& cell : sprite.cells) {
    auto it = loaded.find(cell.png);
    if (it == loaded.end())
      it =
          loaded.emplace(cell.png, LoadPicture(InDir(dir, cell.png), palette, state.colours)).first;
    if (--uses[cell.png] == 0)
      cell.image = std::move(it->second);
    else
      cell.image = it->second;
  }
  ApplyDefaultShifts(manifest);
  // The check reads the pixels, which a WAX frees cell by cell as it is encoded: the
  // pictures' memory then holds the cells, and no second copy of the whole sprite is
  // made before the file is written.
  const CheckReport report = CheckSprite(sprite);
  std::vector<std::vector<uint8_t>> pieces;
  if (sprite.kind == Kind::kWax)
    pieces = PackWaxPieces(sprite, [&sprite](int32_t c) {
      std::vector<uint8_t>().swap(sprite.cells[static_cast<size_t>(c)].image.pixels);
    });
  else
    pieces.push_back(sprite.kind == Kind::kFme ? PackFme(sprite) : PackBm(sprite));
  Report(output, report);
  host::ReplacingFile file;
  // The file can be packed again from its directory: no flush to disk, which would
  // cost more than all the rest of the work.
  bool written = static_cast<bool>(file.CreateAtHostPath(output, host::Existing::kFollow));
  size_t size = 0;
  for (const std::vector<uint8_t>& piece : pieces) {
    written = written && static_cast<bool>(file.Write(piece.data(), piece.size()));
    size += piece.size();
  }
  if (!(written && file.Commit(host::ReplacingFile::Flush::kNoFlush)))
    throw BadInput(output + ": cannot be written");
  Say(output + ": " + std::to_string(size) + " bytes from " + dir);
  return 0;
}

int Check(const Dfpng& state) {
  const std::string& input = state.operands[0];
  const Kind kind = KindOfName(input);
  const std::vector<uint8_t> bytes = ReadInput(input);
  std::vector<int64_t> cellOffsets;
  const SpritePictures sprite = UnpackFile(input, kind, bytes, &cellOffsets);
  CheckReport report = CheckSprite(sprite);
  for (size_t c = 0; c < cellOffsets.size(); ++c)
    CheckCellBytes(
        bytes, cellOffsets[c],
        "cell " + std::to_string(c) + " (at offset " + std::to_string(cellOffsets[c]) + ")",
        report);
  Report(input, report);
  Say(input + ": " + std::to_string(report.warnings.size()) +
      (report.warnings.size() == 1 ? " warning" : " warnings"));
  return 0;
}

int Palette(const Dfpng& state) {
  const std::string& input = state.operands[0];
  const std::string& output = state.operands[1];
  const std::string ext = Extension(output);
  if (ext != "gpl" && ext != "png")
    throw Usage(output + ": the palette is written as .gpl or .png");
  const std::vector<host::Colour> palette = ReadPaletteFile(input);
  bool written = false;
  if (ext == "png") {
    written = host::WritePngFile(Swatches(palette), output, host::ReplacingFile::Flush::kDurable);
  } else {
    std::string title = input.substr(
        input.find_last_of("/\\") == std::string::npos ? 0 : input.find_last_of("/\\") + 1);
    const std::string text = GimpPalette(palette, title);
    host::ReplacingFile file;
    written = file.CreateAtHostPath(output, host::Existing::kFollow) &&
              file.Write(text.data(), text.size()) &&
              file.Commit(host::ReplacingFile::Flush::kDurable);
  }
  if (!written) throw BadInput(output + ": cannot be written");
  Say(output + ": the 256 colours of " + input);
  return 0;
}

}  // namespace

Dfpng ParseDfpngArguments(const std::vector<std::string>& args) {
  Dfpng state;
  if (args.empty()) throw Usage("no command given");
  state.command = args[0];
  const std::map<std::string, size_t> operands = {
      {"unpack", 2}, {"pack", 2}, {"check", 1}, {"palette", 2}};
  auto known = operands.find(state.command);
  if (known == operands.end()) throw Usage("unknown command " + state.command);
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesPalette = state.command == "unpack" || state.command == "pack";
    if (a == "--palette" && takesPalette) {
      if (++i == args.size()) throw Usage("--palette needs a file name");
      state.palettePath = args[i];
    } else if (a == "--colours" && state.command == "pack") {
      if (++i == args.size() || (args[i] != "safe" && args[i] != "all"))
        throw Usage("--colours takes safe or all");
      state.colours = args[i] == "all" ? ColourSet::kAll : ColourSet::kSafe;
    } else if (a == "--force" && state.command == "unpack") {
      state.force = true;
    } else if (a.size() > 1 && a[0] == '-') {
      throw Usage("unknown option " + a + " for " + state.command);
    } else {
      state.operands.push_back(a);
    }
  }
  if (state.operands.size() != known->second)
    throw Usage(state.command + " takes " + std::to_string(known->second) +
                (known->second == 1 ? " file" : " names") + ", not " +
                std::to_string(state.operands.size()));
  return state;
}

int RunDfpng(const Dfpng& state) {
  try {
    if (state.command == "unpack") return Unpack(state);
    if (state.command == "pack") return Pack(state);
    if (state.command == "check") return Check(state);
    return Palette(state);
  } catch (const BadInput& bad) {
    throw host::Failure(bad.what());
  }
}

}  // namespace pictures
