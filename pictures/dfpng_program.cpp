#include "pictures/dfpng_program.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "host/core/block_writer.h"
#include "host/core/command_options.h"
#include "host/core/console.h"
#include "host/core/dos_files.h"
#include "host/core/exit_hooks.h"
#include "host/core/file_info.h"
#include "host/core/heap.h"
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

// Returns the Stop instead of throwing it, so that callers write the throw themselves and the
// compiler sees where control ends.
host::Stop Usage(const std::string& problem) {
  return host::Failure(problem + "\n" + kDfpngUsage, 2);
}

// Changes the letters A to Z and leaves other bytes alone, whatever the locale.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The lower-case ending without its dot: "DIR/X.WAX" gives "wax". A dot before the last slash
// belongs to a directory, so "a.b/file" gives an empty string.
std::string Extension(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return Lower(path.substr(dot + 1));
}

// Goes by the name alone, before the file is opened. An unknown ending counts as a wrong command
// line, with status 2, and not as bad input.
Kind KindOfName(const std::string& path) {
  const std::string ext = Extension(path);
  if (ext == "wax") return Kind::kWax;
  if (ext == "fme") return Kind::kFme;
  if (ext == "bm") return Kind::kBm;
  throw Usage("cannot tell the kind of " + path + " from its name (.WAX, .FME or .BM)");
}

std::string InDir(const std::string& dir, const std::string& name) {
  return host::JoinPath(dir, name);
}

std::vector<uint8_t> ReadInput(const std::string& path) {
  auto bytes = host::ReadWholeFile(path);
  if (!bytes) throw BadInput(path + ": cannot be read" + host::ReadProblemText(path));
  return std::move(*bytes);
}

[[noreturn]] void CannotWrite(const std::string& path, const host::FileResult& result) {
  throw BadInput(path + ": cannot be written" + host::ReasonText(result.error));
}

std::vector<host::Colour> ReadPaletteFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadInput(path);
  return ReadPalette(bytes, path);
}

void Say(const std::string& line) {
  host::Print(line + "\n");
}

// When cellOffsets is given, it receives the places of the cells in the file, in cell order. A BM
// adds none, so Check has no cell bytes to look at for it.
SpritePictures UnpackFile(const std::string& path, Kind kind, const host::ByteView& bytes,
                          std::vector<int64_t>* cellOffsets = nullptr) {
  switch (kind) {
    case Kind::kWax:
      return UnpackWax(bytes, path, cellOffsets);
    case Kind::kFme: {
      SpritePictures fme = UnpackFme(bytes, path);
      // The unchecked dereference relies on UnpackFme having accepted the same bytes just before.
      if (cellOffsets) cellOffsets->push_back(sprite::ReadFrame(bytes, 0)->pCell);
      return fme;
    }
    case Kind::kBm:
      return UnpackBm(bytes, path);
  }
  // Not reached for the three kinds that KindOfName can return.
  return {};
}

// Warnings and notes are just printed: they neither stop the command nor change its result.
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
  if (host::FileResult made = host::MakeDirectories(dir); !made)
    throw BadInput(dir + ": cannot make the directory" + host::ReasonText(made.error));
  if (!state.palettePath) {
    std::fprintf(stderr,
                 "%s: no --palette given: the pictures get a grey ramp (index i is grey i)\n",
                 host::ProgramName().c_str());
    palette = GreyRamp();
  }
  for (CellPicture& cell : sprite.cells) {
    cell.image.palette = palette;
    cell.image.transparent = 0;
    const std::string png = InDir(dir, cell.png);
    if (host::FileResult written =
            host::WritePngFile(cell.image, png, host::ReplacingFile::Flush::kNoFlush);
        !written)
      CannotWrite(png, written);
  }
  const std::string text = WriteManifest(sprite);
  host::ReplacingFile file;
  host::FileResult written = file.CreateAtHostPath(manifest, host::Existing::kFollow);
  if (written) written = file.Write(text.data(), text.size());
  if (written) written = file.Commit(host::ReplacingFile::Flush::kNoFlush);
  if (!written) CannotWrite(manifest, written);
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
  // An indexed PNG gives its indices as they stand: neither --palette nor --colours has a say, and
  // the colours stored in the PNG are dropped. Matching below is for the other PNG files.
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
    // A pixel with alpha 127 or less keeps the value the new image was made with; from 128 on it
    // is matched by its colour, and the alpha plays no further part.
    if (p[3] < 128) continue;
    bool exact = false;
    image.pixels[i] = matcher.Match(p[0], p[1], p[2], exact);
    // Counts pixels, not colours: ten pixels of one unmatched colour add 10.
    inexact += !exact;
  }
  if (inexact > 0)
    Say(path + ": " + std::to_string(inexact) + " pixels matched no palette colour exactly");
  return image;
}

// The cells' pictures, each PNG file read once: when the first cell that names it needs
// it, and kept until the last one has it.
class PictureSource {
 public:
  // Counts how many cells name each PNG file, which tells Load when a picture has been handed out
  // for the last time.
  PictureSource(std::string dir, const SpritePictures& sprite,
                const std::optional<std::vector<host::Colour>>& palette, ColourSet colours)
      : dir_(std::move(dir)), palette_(palette), colours_(colours) {
    for (const CellPicture& cell : sprite.cells) ++uses_[cell.png];
  }

  // Cell c's picture into sprite.cells[c].image.
  void Load(SpritePictures& sprite, size_t c) {
    // Must be called once for each cell, since every call uses up one of the counted uses. With
    // two cells naming the same file, the first call reads it and copies the picture (2 uses
    // become 1); the second moves the picture out and forgets it (1 becomes 0).
    CellPicture& cell = sprite.cells[c];
    auto kept = kept_.find(cell.png);
    if (kept == kept_.end())
      kept = kept_.emplace(cell.png, LoadPicture(InDir(dir_, cell.png), palette_, colours_)).first;
    if (--uses_[cell.png] == 0) {
      cell.image = std::move(kept->second);
      kept_.erase(kept);
    } else {
      cell.image = kept->second;
    }
  }

 private:
  std::string dir_;
  // Held by reference: the palette must outlive this object, as Pack's local variable does.
  const std::optional<std::vector<host::Colour>>& palette_;
  ColourSet colours_;
  // For each PNG name, the number of cells still waiting for it.
  std::map<std::string, size_t> uses_;
  std::map<std::string, host::IndexedImage> kept_;
};

int Pack(const Dfpng& state) {
  host::KeepFreedMemory();
  const std::string& dir = state.operands[0];
  const std::string& output = state.operands[1];
  const Kind outputKind = KindOfName(output);
  std::optional<std::vector<host::Colour>> palette;
  if (state.palettePath) palette = ReadPaletteFile(*state.palettePath);
  const std::string manifestPath = InDir(dir, kManifest);
  const std::vector<uint8_t> text = ReadInput(manifestPath);
  Manifest manifest = ReadManifest(
      std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), manifestPath);
  SpritePictures& sprite = manifest.sprite;
  if (sprite.kind != outputKind)
    throw BadInput(manifestPath + ": describes a " + KindName(sprite.kind) + " file, but " +
                   output + " is named as a " + KindName(outputKind) + " file");
  PictureSource pictures(dir, sprite, palette, state.colours);
  // The file can be packed again from its directory: no flush to disk, which would
  // cost more than all the rest of the work. A run that stops on bad input removes the
  // temporary file, and the output stays as it was.
  host::ReplacingFile file;
  if (host::FileResult made = file.CreateAtHostPath(output, host::Existing::kFollow); !made)
    CannotWrite(output, made);
  int64_t size = 0;
  auto put = [&](int64_t offset, const std::vector<uint8_t>& bytes) {
    if (host::FileResult wrote = file.WriteAt(offset, bytes.data(), bytes.size()); !wrote)
      CannotWrite(output, wrote);
    size = std::max(size, offset + static_cast<int64_t>(bytes.size()));
  };
  std::vector<std::vector<uint8_t>> pieces;
  CheckReport report;
  if (sprite.kind == Kind::kWax) {
    // Each picture is read when its cell is encoded, counted for the check and freed;
    // the cell's bytes go to the file at once, gathered into 64 KiB blocks, and the
    // records last, in front of them. One picture and one cell at a time are held. A
    // device or FIFO, written in place, takes the whole file in order once it is made.
    RangeCounts ranges;
    CellHooks hooks;
    hooks.load = [&](int32_t c) { pictures.Load(sprite, static_cast<size_t>(c)); };
    hooks.done = [&](int32_t c) {
      host::IndexedImage& image = sprite.cells[static_cast<size_t>(c)].image;
      CountRanges(image, ranges);
      std::vector<uint8_t>().swap(image.pixels);
    };
    hooks.cellsDone = [&] { ApplyDefaultShifts(manifest); };
    std::optional<host::BlockWriter> cells;
    if (!file.InPlace())
      hooks.cellBytes = [&](int64_t offset, const std::vector<uint8_t>& bytes) {
        if (!cells) cells.emplace(file, offset);
        if (host::FileResult added = cells->Add(bytes.data(), bytes.size()); !added)
          CannotWrite(output, added);
      };
    pieces = PackWaxPieces(sprite, hooks);
    if (cells) {
      if (host::FileResult flushed = cells->Flush(); !flushed) CannotWrite(output, flushed);
      size = cells->End();
    }
    report = CheckSprite(sprite, &ranges);
  } else {
    for (size_t c = 0; c < sprite.cells.size(); ++c) pictures.Load(sprite, c);
    ApplyDefaultShifts(manifest);
    report = CheckSprite(sprite);
    pieces.push_back(sprite.kind == Kind::kFme ? PackFme(sprite) : PackBm(sprite));
  }
  Report(output, report);
  // The records in front of the cells, or the whole file from the start.
  int64_t at = 0;
  for (const std::vector<uint8_t>& piece : pieces) {
    if (file.InPlace()) {
      if (host::FileResult wrote = file.Write(piece.data(), piece.size()); !wrote)
        CannotWrite(output, wrote);
      size += static_cast<int64_t>(piece.size());
    } else {
      put(at, piece);
    }
    at += static_cast<int64_t>(piece.size());
  }
  if (host::FileResult committed = file.Commit(host::ReplacingFile::Flush::kNoFlush); !committed)
    CannotWrite(output, committed);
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
  if (kind == Kind::kWax) CheckViewerIndex(bytes, report);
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
  host::FileResult written;
  if (ext == "png") {
    written = host::WritePngFile(Swatches(palette), output, host::ReplacingFile::Flush::kDurable);
  } else {
    std::string title = input.substr(
        input.find_last_of("/\\") == std::string::npos ? 0 : input.find_last_of("/\\") + 1);
    const std::string text = GimpPalette(palette, title);
    host::ReplacingFile file;
    written = file.CreateAtHostPath(output, host::Existing::kFollow);
    if (written) written = file.Write(text.data(), text.size());
    if (written) written = file.Commit(host::ReplacingFile::Flush::kDurable);
  }
  if (!written) CannotWrite(output, written);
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
  std::vector<host::OptionRule> rules;
  if (state.command == "unpack" || state.command == "pack")
    rules.push_back({"--palette", "a file name"});
  if (state.command == "pack") rules.push_back({"--colours", "safe or all"});
  if (state.command == "unpack") rules.push_back({"--force", ""});
  host::CommandLine line;
  try {
    line = host::ReadCommandLine({args.begin() + 1, args.end()}, rules);
  } catch (const host::OptionError& e) {
    throw Usage(e.what() + std::string(e.kind == host::OptionError::Kind::kUnknown
                                           ? " for " + state.command
                                           : ""));
  }
  state.palettePath = line.Value("--palette");
  if (std::optional<std::string> colours = line.Value("--colours")) {
    if (*colours != "safe" && *colours != "all") throw Usage("--colours takes safe or all");
    state.colours = *colours == "all" ? ColourSet::kAll : ColourSet::kSafe;
  }
  state.force = line.Has("--force");
  state.operands = line.operands;
  if (state.operands.size() != known->second)
    throw Usage(state.command + " takes " + std::to_string(known->second) +
                (known->second == 1 ? " file" : " names") + ", not " +
                std::to_string(state.operands.size()));
  return state;
}

// The parser admits four command names, so what is left after three tests is "palette". A Stop
// thrown by Usage passes the handler unchanged and keeps its status 2.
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
