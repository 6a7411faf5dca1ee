#include "host/video/image_png.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <new>
#include <span>

namespace host {
namespace {

// libpng reports its errors by a long jump back to the function that set the jump
// buffer; only the libpng structs, freed there, and objects owned by that function's
// caller exist at that point.

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  // The io pointer is the caller's vector, given to png_set_write_fn in Encode; it grows with each
  // piece libpng hands over.
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The bytes go to a vector, so there is nothing to flush.
void NoFlush(png_structp) {}

// What the read callbacks share: the input, how far it has been read, and the error text. The text
// is a fixed array, so storing it needs no allocation and a jump leaves nothing to destroy.
struct Source {
  const ByteView* bytes;
  size_t pos = 0;
  char message[160] = {};
};

void ReadFromSource(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<Source*>(png_get_io_ptr(png));
  // Compared as a remainder, since pos + n could wrap; pos never passes the size, so the
  // subtraction cannot. With 10 bytes and pos 8, a read of 3 is refused.
  if (n > src->bytes->size() - src->pos) png_error(png, "the file ends inside the picture");
  std::memcpy(out, src->bytes->data() + src->pos, n);
  src->pos += n;
}

void KeepError(png_structp png, png_const_charp message) {
  auto* src = static_cast<Source*>(png_get_io_ptr(png));
  // Copied, and cut to 159 characters if longer, because the text may lie in a buffer that the
  // jump abandons.
  std::snprintf(src->message, sizeof src->message, "%s", message);
  // libpng requires that an error handler does not return; this lands at the setjmp in DecodePng.
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Deflate codes a run of 258 bytes in 2 bits at best, so no compressed stream inflates
// to more than 1032 times its size.
constexpr int64_t kMostInflated = 1032;

// The bytes of compressed image data the file holds: its IDAT chunks' data, as far as
// the file goes.
int64_t ImageDataBytes(const ByteView& bytes) {
  int64_t held = 0;
  for (int64_t at = 8;;) {
    const auto head = bytes.Exact(at, 8);
    if (!head) break;
    const uint8_t* h = head->data();
    const int64_t length = int64_t{h[0]} << 24 | int64_t{h[1]} << 16 | int64_t{h[2]} << 8 | h[3];
    if (std::memcmp(h + 4, "IEND", 4) == 0) break;
    if (std::memcmp(h + 4, "IDAT", 4) == 0)
      held += std::min<int64_t>(length, static_cast<int64_t>(bytes.size()) - at - 8);
    at += 12 + length;
  }
  return held;
}

// The bytes a picture's rows inflate to: each row of each pass (seven for Adam7
// interlacing) with its filter byte.
int64_t InflatedBytes(int64_t width, int64_t height, int64_t bitsPerPixel, bool interlaced) {
  struct Pass {
    int64_t x, y, dx, dy;
  };
  static constexpr Pass kWhole[] = {{0, 0, 1, 1}};
  static constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  int64_t total = 0;
  for (const Pass& p : interlaced ? std::span<const Pass>(kAdam7) : std::span<const Pass>(kWhole)) {
    const int64_t w = width > p.x ? (width - p.x + p.dx - 1) / p.dx : 0;
    const int64_t h = height > p.y ? (height - p.y + p.dy - 1) / p.dy : 0;
    if (w > 0 && h > 0) total += h * (1 + (w * bitsPerPixel + 7) / 8);
  }
  return total;
}

// Writes the rows of a picture of the given colour type; paletted pictures get the
// palette and transparency set by prepare, which may also choose the compression;
// transform, when given, says how the rows' bytes differ from the file's.
template <typename Prepare>
bool Encode(int32_t width, int32_t height, int colourType, const uint8_t* pixels, size_t rowBytes,
            std::vector<uint8_t>& out, Prepare prepare, void (*transform)(png_structp) = nullptr) {
  if (width <= 0 || height <= 0) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  prepare(png, info);
  png_write_info(png, info);
  if (transform) transform(png);
  for (int32_t y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(y) * rowBytes));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool EncodePng(const IndexedImage& image, std::vector<uint8_t>& out) {
  out.clear();
  // Negative sizes count as 0 here, so they cannot become huge when cast. An empty 0 x 0 image
  // passes this test and is then refused by Encode.
  if (image.pixels.size() != static_cast<size_t>(std::max(image.width, 0)) *
                                 static_cast<size_t>(std::max(image.height, 0)))
    return false;
  return Encode(image.width, image.height, PNG_COLOR_TYPE_PALETTE, image.pixels.data(),
                static_cast<size_t>(image.width), out, [&](png_structp png, png_infop info) {
                  png_color palette[256] = {};
                  // Entries past 256 are dropped, as an 8-bit index cannot reach them.
                  const size_t n = std::min<size_t>(image.palette.size(), 256);
                  for (size_t i = 0; i < n; ++i)
                    palette[i] = {image.palette[i][0], image.palette[i][1], image.palette[i][2]};
                  png_set_PLTE(png, info, palette, 256);
                  if (image.transparent) {
                    png_byte alpha[256];
                    std::fill(alpha, alpha + 256, 255);
                    alpha[*image.transparent] = 0;
                    // The table stops at the transparent index, since PNG takes the indices beyond
                    // it as opaque: for index 5 it has 6 entries, five of 255 and then 0. libpng
                    // copies it, so the local array may go when the lambda returns.
                    png_set_tRNS(png, info, alpha, *image.transparent + 1, nullptr);
                  }
                });
}

bool EncodeRgbPng(int32_t width, int32_t height, const std::vector<uint8_t>& rgb,
                  std::vector<uint8_t>& out) {
  out.clear();
  // The signs are tested first, so the product is taken from positive sizes. A 2 x 2 picture needs
  // exactly 12 bytes.
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3)
    return false;
  return Encode(width, height, PNG_COLOR_TYPE_RGB, rgb.data(), static_cast<size_t>(width) * 3, out,
                [](png_structp, png_infop) {});
}

bool EncodeXrgbPng(int32_t width, int32_t height, const uint8_t* pixels, size_t stride,
                   std::vector<uint8_t>& out) {
  out.clear();
  if (width <= 0 || height <= 0 || stride < static_cast<size_t>(width) * 4) return false;
  return Encode(
      width, height, PNG_COLOR_TYPE_RGB, pixels, stride, out,
      [](png_structp png, png_infop) {
        // The adaptive choice among the five row filters costs as much time as the
        // compression, and on such pictures makes the file larger, not smaller.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, 1);
      },
      [](png_structp png) {
        // The unused byte goes; a little-endian machine keeps B, G, R, unused in memory.
        if constexpr (std::endian::native == std::endian::little) {
          png_set_bgr(png);
          png_set_filler(png, 0, PNG_FILLER_AFTER);
        } else {
          png_set_filler(png, 0, PNG_FILLER_BEFORE);
        }
      });
}

FileResult WritePngFile(const IndexedImage& image, const std::string& hostPath,
                        ReplacingFile::Flush flush) {
  std::vector<uint8_t> bytes;
  if (!EncodePng(image, bytes)) return {std::make_error_code(std::errc::invalid_argument)};
  ReplacingFile file;
  FileResult result = file.CreateAtHostPath(hostPath, Existing::kFollow);
  if (result) result = file.Write(bytes.data(), bytes.size());
  if (result) result = file.Commit(flush);
  return result;
}

bool DecodePng(const ByteView& bytes, int32_t maxSide, PngPicture& out, std::string& error) {
  out = PngPicture{};
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    error = "not a PNG file";
    return false;
  }
  Source src{&bytes};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, KeepError, IgnoreWarning);
  if (png == nullptr) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = src.message[0] ? src.message : "damaged PNG file";
    out = PngPicture{};
    return false;
  }
  png_set_read_fn(png, &src, ReadFromSource);
  // The size is judged here rather than by libpng's own limits, so that the message
  // can say what the limit is.
  png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width > static_cast<png_uint_32>(maxSide) || height > static_cast<png_uint_32>(maxSide)) {
    // A plain buffer: the long jump out of png_error skips destructors.
    char message[120];
    std::snprintf(message, sizeof message, "the picture is %u x %u pixels, more than %d either way",
                  static_cast<unsigned>(width), static_cast<unsigned>(height), maxSide);
    png_error(png, message);
  }
  // A picture whose rows its image data cannot hold is refused before its pixels are
  // allocated: a few bytes may declare gigabytes.
  const int64_t held = ImageDataBytes(bytes);
  if (InflatedBytes(
          width, height, int64_t{png_get_channels(png, info)} * png_get_bit_depth(png, info),
          png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) > kMostInflated * (held + 1)) {
    char message[160];
    std::snprintf(message, sizeof message,
                  "the picture declares %u x %u pixels, more than its %lld bytes of image data "
                  "can hold",
                  static_cast<unsigned>(width), static_cast<unsigned>(height),
                  static_cast<long long>(held));
    png_error(png, message);
  }
  const int colourType = png_get_color_type(png, info);
  out.bitDepth = png_get_bit_depth(png, info);
  out.colourType = colourType;
  out.indexed = colourType == PNG_COLOR_TYPE_PALETTE;
  if (out.indexed) {
    png_set_packing(png);
    png_colorp pal = nullptr;
    int n = 0;
    if (png_get_PLTE(png, info, &pal, &n) != 0)
      for (int i = 0; i < n; ++i)
        out.image.palette.push_back({pal[i].red, pal[i].green, pal[i].blue});
    png_bytep alpha = nullptr;
    int nAlpha = 0;
    if (png_get_tRNS(png, info, &alpha, &nAlpha, nullptr) != 0) {
      out.paletteAlpha.assign(alpha, alpha + nAlpha);
      int clear = -1, partial = 0;
      for (int i = 0; i < nAlpha; ++i) {
        if (alpha[i] == 0 && clear < 0)
          clear = i;
        else if (alpha[i] != 255)
          ++partial;
      }
      if (clear >= 0 && partial == 0) out.image.transparent = static_cast<uint8_t>(clear);
    }
  } else {
    png_set_expand(png);
    png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
      png_set_gray_to_rgb(png);
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && png_get_valid(png, info, PNG_INFO_tRNS) == 0)
      png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t perPixel = out.indexed ? 1 : 4;
  if (png_get_rowbytes(png, info) != size_t{width} * perPixel)
    png_error(png, "unexpected row layout");
  out.image.width = static_cast<int32_t>(width);
  out.image.height = static_cast<int32_t>(height);
  std::vector<uint8_t>& pixels = out.indexed ? out.image.pixels : out.rgba;
  bool allocated = true;
  try {
    pixels.resize(size_t{width} * height * perPixel);
    rows.resize(height);
  } catch (const std::bad_alloc&) {
    allocated = false;
  }
  if (!allocated) {
    std::vector<uint8_t>().swap(pixels);
    char message[120];
    std::snprintf(message, sizeof message, "not enough memory for a picture of %u x %u pixels",
                  static_cast<unsigned>(width), static_cast<unsigned>(height));
    png_error(png, message);
  }
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + size_t{y} * width * perPixel;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

std::vector<uint8_t> RgbaPixels(const PngPicture& picture) {
  if (!picture.indexed) return picture.rgba;
  std::vector<uint8_t> rgba;
  rgba.reserve(picture.image.pixels.size() * 4);
  for (uint8_t index : picture.image.pixels) {
    const Colour c = index < picture.image.palette.size() ? picture.image.palette[index] : Colour{};
    const uint8_t alpha = index < picture.paletteAlpha.size() ? picture.paletteAlpha[index]
                          : picture.image.transparent == index ? 0
                                                               : 255;
    rgba.insert(rgba.end(), {c[0], c[1], c[2], alpha});
  }
  return rgba;
}

}  // namespace host
