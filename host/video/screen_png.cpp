#include <vector>

#include "host/core/replace_file.h"
#include "host/video/image_png.h"
#include "host/video/video.h"

namespace host {

bool WriteScreenPng(const Screen& screen, const std::string& path) {
  IndexedImage image;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.pixels.assign(screen.pixels.begin(), screen.pixels.end());
  image.palette = PaletteFromLevels(screen.dac.data());
  std::vector<uint8_t> bytes;
  if (!EncodePng(image, bytes)) return false;
  ReplacingFile file;
  // A capture can be made again: no flush to disk, which would slow a run of many.
  return file.Create(path) && file.Write(bytes.data(), bytes.size()) &&
         file.Commit(ReplacingFile::Flush::kNoFlush);
}

}  // namespace host
