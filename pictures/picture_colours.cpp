#include "pictures/picture_colours.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "pictures/sprite_pictures.h"

namespace pictures {
namespace {

constexpr size_t kColoursNamed = 8;  // in the message about colours not in the palette

uint32_t Rgb(const uint8_t* p) {
  return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}
uint32_t Rgb(const host::Colour& c) {
  return Rgb(c.data());
}

// True when every entry of the picture's palette is the recorded one at its index.
bool RecordedPalette(const std::vector<host::Colour>& own,
                     const std::vector<host::Colour>& recorded) {
  return own.size() <= recorded.size() && std::equal(own.begin(), own.end(), recorded.begin());
}

// The index of each colour of the sprite's palette (entries 1 to 255), the colour of
// transparent pixels, and what the picture has that they do not.
class ExactColours {
 public:
  explicit ExactColours(const ColourRule& rule) {
    for (size_t i = std::min<size_t>(rule.palette.size(), 256); i-- > 1;)
      index_[Rgb(rule.palette[i])] = static_cast<uint8_t>(i);  // the lowest index last
    if (!rule.recorded.empty()) clear_ = Rgb(rule.recorded[0]);
  }

  // The index of an RGBA pixel; nothing when its colour is in no entry.
  std::optional<uint8_t> Of(const uint8_t* p) {
    if (p[3] == 0) return 0;
    if (p[3] != 255) return std::nullopt;
    const uint32_t rgb = Rgb(p);
    if (rgb == clear_) return 0;
    if (rgb != last_) {
      auto it = index_.find(rgb);
      last_ = rgb;
      lastIndex_ = it == index_.end() ? std::nullopt : std::optional<uint8_t>(it->second);
    }
    return lastIndex_;
  }

 private:
  std::unordered_map<uint32_t, uint8_t> index_;
  std::optional<uint32_t> clear_;
  uint32_t last_ = 0xFFFFFFFF;  // no colour of 24 bits
  std::optional<uint8_t> lastIndex_;
};

struct Unmatched {
  uint32_t rgba;
  int64_t pixels;
  size_t first;
};

std::string Describe(const Unmatched& u, int32_t width) {
  const uint8_t alpha = static_cast<uint8_t>(u.rgba);
  std::string text =
      ColourText({static_cast<uint8_t>(u.rgba >> 24), static_cast<uint8_t>(u.rgba >> 16),
                  static_cast<uint8_t>(u.rgba >> 8)});
  if (alpha != 255) text += " at alpha " + std::to_string(alpha);
  const size_t w = static_cast<size_t>(width);
  const std::string at = std::to_string(u.first % w) + ", " + std::to_string(u.first / w);
  return text + " (" +
         (u.pixels == 1 ? "1 pixel, at " + at
                        : std::to_string(u.pixels) + " pixels, the first at " + at) +
         ")";
}

}  // namespace

std::string ColourText(const host::Colour& colour) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (uint8_t v : colour) text += {kDigits[v >> 4], kDigits[v & 15]};
  return text;
}

bool ParseColourText(const std::string& text, host::Colour& colour) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (size_t i = 0; i < 3; ++i) {
    int v = 0;
    for (char c : {text[1 + 2 * i], text[2 + 2 * i]}) {
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return false;
      v = v * 16 + digit;
    }
    colour[i] = static_cast<uint8_t>(v);
  }
  return true;
}

std::vector<host::Colour> PaletteForPictures(std::vector<host::Colour> palette) {
  palette.resize(256);
  auto taken = [&](const host::Colour& c) {
    return std::find(palette.begin() + 1, palette.end(), c) != palette.end();
  };
  // Of the 512 candidates, at most 255 are taken.
  for (int k = 0; taken(palette[0]); ++k)
    palette[0] = {255, static_cast<uint8_t>(k & 255), static_cast<uint8_t>(255 - (k >> 8))};
  return palette;
}

PictureIndices IndicesOf(host::PngPicture& png, const ColourRule& rule, const std::string& name) {
  PictureIndices out;
  if (png.indexed && (rule.recorded.empty() || RecordedPalette(png.image.palette, rule.recorded))) {
    out.image = std::move(png.image);
    out.image.palette.clear();
    out.image.transparent.reset();
    return out;
  }
  if (rule.palette.empty())
    throw BadInput(name + ": not an indexed PNG; --palette is needed to match its colours");
  out.byColour = true;
  std::vector<uint8_t> rgba = png.indexed ? host::RgbaPixels(png) : std::move(png.rgba);
  png.image.pixels = {};
  png.rgba = {};
  out.image = host::IndexedImage(png.image.width, png.image.height);
  ExactColours exact(rule);
  std::unordered_map<uint32_t, Unmatched> unmatched;
  const size_t n = out.image.pixels.size();
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = &rgba[4 * i];
    if (auto index = exact.Of(p)) {
      out.image.pixels[i] = *index;
      continue;
    }
    const uint32_t key = Rgb(p) << 8 | p[3];
    auto [it, added] = unmatched.try_emplace(key, Unmatched{key, 0, i});
    ++it->second.pixels;
  }
  if (unmatched.empty()) return out;
  if (!rule.nearest) {
    std::vector<Unmatched> listed;
    for (const auto& [key, u] : unmatched) listed.push_back(u);
    std::sort(listed.begin(), listed.end(), [](const Unmatched& a, const Unmatched& b) {
      return a.pixels != b.pixels ? a.pixels > b.pixels : a.first < b.first;
    });
    std::string text = name + ": " + std::to_string(listed.size()) +
                       (listed.size() == 1 ? " colour is" : " colours are") +
                       " in no entry of the palette: ";
    for (size_t k = 0; k < listed.size() && k < kColoursNamed; ++k)
      text += (k ? ", " : "") + Describe(listed[k], out.image.width);
    if (listed.size() > kColoursNamed)
      text += " and " + std::to_string(listed.size() - kColoursNamed) + " more";
    throw BadInput(text + "; --nearest takes the nearest entries");
  }
  ColourMatcher matcher(rule.palette, rule.colours);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = &rgba[4 * i];
    if (exact.Of(p)) continue;
    bool same = false;
    out.image.pixels[i] = p[3] < 128 ? 0 : matcher.Match(p[0], p[1], p[2], same);
    ++out.nearestPixels;
  }
  out.nearestColours = static_cast<int64_t>(unmatched.size());
  return out;
}

}  // namespace pictures
