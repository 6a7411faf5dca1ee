#include "tools/samples/wad_pictures.h"

#include "host/core/byte_reader.h"

namespace samples {
namespace {

void PutI16(std::vector<uint8_t>& out, int32_t v) {
  host::PutU16(out, static_cast<uint16_t>(v));
}

void PutName(std::vector<uint8_t>& out, const std::string& name) {
  for (size_t i = 0; i < 8; ++i) out.push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
}

}  // namespace

std::vector<uint8_t> PatchLump(int16_t width, int16_t height, const std::vector<int>& pixels) {
  std::vector<uint8_t> out;
  PutI16(out, width);
  PutI16(out, height);
  PutI16(out, 0);
  PutI16(out, 0);
  const size_t offsets = out.size();
  out.resize(offsets + 4 * static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) {
    host::StoreU32(out.data() + offsets + 4 * static_cast<size_t>(x),
                   static_cast<uint32_t>(out.size()));
    for (int y = 0; y < height;) {
      if (pixels[static_cast<size_t>(y * width + x)] == kNoPixel) {
        ++y;
        continue;
      }
      int end = y;
      while (end < height && end - y < 255 &&
             pixels[static_cast<size_t>(end * width + x)] != kNoPixel)
        ++end;
      out.push_back(static_cast<uint8_t>(y));
      out.push_back(static_cast<uint8_t>(end - y));
      out.push_back(0);
      for (int r = y; r < end; ++r)
        out.push_back(static_cast<uint8_t>(pixels[static_cast<size_t>(r * width + x)]));
      out.push_back(0);
      y = end;
    }
    out.push_back(0xFF);
  }
  return out;
}

std::vector<uint8_t> PnamesLump(const std::vector<std::string>& names) {
  std::vector<uint8_t> out;
  host::PutI32(out, static_cast<int32_t>(names.size()));
  for (const std::string& name : names) PutName(out, name);
  return out;
}

std::vector<uint8_t> TextureLump(const std::vector<wad::TextureDef>& textures) {
  std::vector<uint8_t> out;
  host::PutI32(out, static_cast<int32_t>(textures.size()));
  size_t at = 4 + 4 * textures.size();
  for (const wad::TextureDef& t : textures) {
    host::PutI32(out, static_cast<int32_t>(at));
    at += 22 + 10 * t.patches.size();
  }
  for (const wad::TextureDef& t : textures) {
    PutName(out, t.name);
    host::PutI32(out, 0);
    PutI16(out, t.width);
    PutI16(out, t.height);
    host::PutI32(out, 0);
    PutI16(out, static_cast<int32_t>(t.patches.size()));
    for (const wad::PatchPlacement& p : t.patches) {
      for (int32_t v : {p.originX, p.originY, p.patch, 1, 0}) PutI16(out, v);
    }
  }
  return out;
}

std::vector<uint8_t> PlaypalLump(const std::vector<host::Colour>& palette, int count) {
  std::vector<uint8_t> one;
  for (size_t i = 0; i < 256; ++i) {
    const host::Colour c = i < palette.size() ? palette[i] : host::Colour{};
    one.insert(one.end(), c.begin(), c.end());
  }
  std::vector<uint8_t> out;
  for (int i = 0; i < count; ++i) out.insert(out.end(), one.begin(), one.end());
  return out;
}

std::vector<uint8_t> FlatLump(int seed) {
  std::vector<uint8_t> out(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      out[static_cast<size_t>(y * 64 + x)] = static_cast<uint8_t>(x * 7 + y * 3 + seed);
  return out;
}

}  // namespace samples
