#include <vector>

#include "host/core/replace_file.h"
#include "host/video/image_png.h"
#include "host/video/video.h"

namespace host {
namespace {

// The screen as a 320×200 indexed PNG, its DAC widened to 8 bits as the palette.
bool EncodeIndexedPng(const Screen& screen, std::vector<uint8_t>& bytes) {
  IndexedImage image;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.pixels.assign(screen.pixels.begin(), screen.pixels.end());
  image.palette = PaletteFromLevels(screen.dac.data());
  return EncodePng(image, bytes);
}

}  // namespace

FileResult WriteScreenPng(const Screen& screen, const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!EncodeIndexedPng(screen, bytes)) return {std::make_error_code(std::errc::io_error)};
  ReplacingFile file;
  FileResult result = file.Create(path);
  if (result) result = file.Write(bytes.data(), bytes.size());
  // A capture can be made again: no flush to disk, which would slow a run of many.
  if (result) result = file.Commit(ReplacingFile::Flush::kNoFlush);
  return result;
}

FileResult WriteNewScreenPng(const Screen& screen, const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!EncodeIndexedPng(screen, bytes)) return {std::make_error_code(std::errc::io_error)};
  ReplacingFile file;
  FileResult result = file.Create(path);
  if (result) result = file.Write(bytes.data(), bytes.size());
  if (result) result = file.CommitNew(ReplacingFile::Flush::kNoFlush);
  return result;
}

}  // namespace host
