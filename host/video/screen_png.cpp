#include <png.h>

#include <vector>

#include "host/core/replace_file.h"
#include "host/video/video.h"

namespace host {
namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// The whole PNG in memory; false when libpng gives up.
bool EncodeIndexedPng(const Screen& screen, std::vector<uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng reports its errors by a long jump back here; nothing below owns resources
  // that the jump would leak besides the two structs freed here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  for (int i = 0; i < 256; ++i) {
    palette[i].red = ExpandLevel(screen.dac[i * 3]);
    palette[i].green = ExpandLevel(screen.dac[i * 3 + 1]);
    palette[i].blue = ExpandLevel(screen.dac[i * 3 + 2]);
  }
  png_set_PLTE(png, info, palette, 256);
  png_write_info(png, info);
  for (int y = 0; y < kScreenHeight; ++y)
    png_write_row(png,
                  const_cast<png_bytep>(&screen.pixels[static_cast<size_t>(y) * kScreenWidth]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteScreenPng(const Screen& screen, const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!EncodeIndexedPng(screen, bytes)) return false;
  ReplacingFile file;
  // A capture can be made again: no flush to disk, which would slow a run of many.
  return file.Create(path) && file.Write(bytes.data(), bytes.size()) &&
         file.Commit(ReplacingFile::Flush::kNoFlush);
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
