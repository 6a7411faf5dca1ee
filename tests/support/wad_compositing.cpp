#include "support/wad_compositing.h"

#include "host/core/text.h"
#include "pictures/bm_texture.h"
#include "support/run_program.h"

namespace testing_support {
namespace {

int I16(const uint8_t* p) {
  return static_cast<int16_t>(p[0] | p[1] << 8);
}
int64_t I32(const uint8_t* p) {
  return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}
std::string Name8(const uint8_t* p) {
  std::string s(reinterpret_cast<const char*>(p), 8);
  return host::UpperAscii(s.substr(0, s.find('\0')));
}

}  // namespace

RawWad::RawWad(const std::string& path) : bytes(ReadBytes(path)) {
  const int64_t count = I32(&bytes[4]), dir = I32(&bytes[8]);
  bool inFlats = false;
  for (int64_t i = 0; i < count; ++i) {
    const uint8_t* e = &bytes[static_cast<size_t>(dir + 16 * i)];
    const std::string name = Name8(e + 8);
    const std::pair<int64_t, int64_t> where{I32(e), I32(e + 4)};
    entries.push_back({name, where});
    byName[name] = where;
    if (name == "F_START") inFlats = true;
    if (name == "F_END") inFlats = false;
    if (inFlats && where.second == 4096) flats[name] = where;
  }
  const uint8_t* p = Lump("PNAMES");
  for (int64_t i = 0; i < I32(p); ++i) pnames.push_back(Name8(p + 4 + 8 * i));
  for (const char* lump : {"TEXTURE1", "TEXTURE2"}) {
    if (!byName.count(lump)) continue;
    const uint8_t* t = Lump(lump);
    for (int64_t i = 0; i < I32(t); ++i)
      textures.emplace(Name8(t + I32(t + 4 + 4 * i)), t + I32(t + 4 + 4 * i));
  }
}

const uint8_t* RawWad::Lump(const std::string& name) const {
  return &bytes[static_cast<size_t>(byName.at(name).first)];
}

std::vector<int> NearestColours(const RawWad& wad, const std::vector<uint8_t>& levels) {
  auto widen = [](int v) { return (v << 2) | (v >> 4); };
  const uint8_t* doom = wad.Lump("PLAYPAL");
  std::vector<int> out(256);
  for (int i = 0; i < 256; ++i) {
    long best = -1;
    for (int j = 32; j < 256; ++j) {
      long d = 0;
      for (int k = 0; k < 3; ++k) {
        const long diff = long{doom[3 * i + k]} - widen(levels[static_cast<size_t>(3 * j + k)]);
        d += diff * diff;
      }
      if (best < 0 || d < best) best = d, out[static_cast<size_t>(i)] = j;
    }
  }
  return out;
}

Expected ComposeWall(const RawWad& wad, const std::string& name) {
  const uint8_t* def = wad.textures.at(name);
  Expected out{I16(def + 12), I16(def + 14), {}};
  out.pixels.assign(static_cast<size_t>(out.width * out.height), -1);
  for (int k = 0; k < I16(def + 20); ++k) {
    const uint8_t* place = def + 22 + 10 * k;
    const uint8_t* patch = wad.Lump(wad.pnames[static_cast<size_t>(I16(place + 4))]);
    for (int x = 0; x < I16(patch); ++x) {
      const uint8_t* post = patch + I32(patch + 8 + 4 * x);
      for (; post[0] != 0xFF; post += post[1] + 4)
        for (int r = 0; r < post[1]; ++r) {
          const int tx = I16(place) + x, ty = I16(place + 2) + post[0] + r;
          if (tx >= 0 && tx < out.width && ty >= 0 && ty < out.height)
            out.pixels[static_cast<size_t>(ty * out.width + tx)] = post[3 + r];
        }
    }
  }
  return out;
}

Expected Flat(const RawWad& wad, const std::string& name) {
  const auto [offset, size] = wad.flats.at(name);
  Expected out{64, 64, {}};
  for (int i = 0; i < 4096; ++i) out.pixels.push_back(wad.bytes[static_cast<size_t>(offset + i)]);
  return out;
}

void MapNames(const RawWad& wad, const std::string& map, std::vector<std::string>& walls,
              std::vector<std::string>& flats) {
  size_t at = 0;
  while (wad.entries[at].first != map) ++at;
  for (size_t i = at + 1; i < at + 11; ++i) {
    const auto& [name, where] = wad.entries[i];
    const uint8_t* lump = &wad.bytes[static_cast<size_t>(where.first)];
    if (name == "SIDEDEFS")
      for (int64_t s = 0; s < where.second / 30; ++s)
        for (int f : {4, 12, 20}) walls.push_back(Name8(lump + 30 * s + f));
    if (name == "SECTORS")
      for (int64_t s = 0; s < where.second / 26; ++s)
        for (int f : {4, 12}) flats.push_back(Name8(lump + 26 * s + f));
  }
}

std::string CompareBm(const std::vector<uint8_t>& bytes, const std::string& name, const Expected& e,
                      bool flat, const std::vector<int>& nearest) {
  const auto bm = pictures::UnpackBm(bytes, name);
  const host::IndexedImage& image = bm.cells[0].image;
  int height = 1;
  while (height < e.height) height *= 2;
  if (image.width != e.width || image.height != height)
    return name + " is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
           ", not " + std::to_string(e.width) + " x " + std::to_string(height);
  bool holes = false;
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < e.width; ++x) {
      const int from = flat ? (y * 64 + 63 - x) : (y % e.height) * e.width + x;
      const int doom = e.pixels[static_cast<size_t>(from)];
      holes = holes || doom < 0;
      wrong += image.At(x, y) != (doom < 0 ? 0 : nearest[static_cast<size_t>(doom)]);
    }
  if (wrong) return name + ": " + std::to_string(wrong) + " pixels wrong";
  if (bm.texture.transparent != (holes ? 0x3E : 0x36))
    return name + ": Transparent " + std::to_string(bm.texture.transparent);
  return "";
}

}  // namespace testing_support
