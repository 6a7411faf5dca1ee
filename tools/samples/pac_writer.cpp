/*
 * Builds PAC files from plain structs. Pixels become word blocks in ImageBlock, a PacRecord holds
 * such a block with its placement, and BuildPac writes the name, count, encoded records, trailer
 * and palette in that order. The optional fields replace computed counts, so that a file can state
 * a count that does not match its contents. GeneratePac fills a PacFile whose frames depend only
 * on its arguments.
 */
#include "tools/samples/pac_writer.h"

#include <algorithm>

#include "host/core/byte_reader.h"
#include "tools/samples/wax_writer.h"

namespace samples {

std::vector<uint16_t> ImageBlock(int width, int height, const std::vector<uint8_t>& pixels) {
  std::vector<uint16_t> words;
  words.push_back(static_cast<uint16_t>(width - 1));
  words.push_back(static_cast<uint16_t>(height - 1));
  // Pixels 1, 2, 3 become the words 0x0201 and 0x0003.
  for (size_t i = 0; i < pixels.size(); i += 2) {
    uint16_t hi = i + 1 < pixels.size() ? pixels[i + 1] : 0;
    words.push_back(static_cast<uint16_t>(pixels[i] | (hi << 8)));
  }
  return words;
}

std::vector<uint16_t> SolidBlock(int width, int height, uint8_t colour) {
  return ImageBlock(width, height,
                    std::vector<uint8_t>(static_cast<size_t>(width) * height, colour));
}

PacRecord SolidFrame(int width, int height, uint8_t colour, int16_t slot) {
  PacRecord r;
  r.slot = slot;
  r.frameWidth = static_cast<int16_t>(width);
  r.frameHeight = static_cast<int16_t>(height);
  r.block = SolidBlock(width, height, colour);
  return r;
}

std::vector<uint8_t> EncodePacRecord(const PacRecord& record) {
  std::vector<uint8_t> out;
  host::PutU16(out, static_cast<uint16_t>(record.slot));
  host::PutU16(out, static_cast<uint16_t>(record.offsetY));
  host::PutU16(out, static_cast<uint16_t>(record.frameHeight));
  host::PutU16(out, static_cast<uint16_t>(record.offsetX));
  host::PutU16(out, static_cast<uint16_t>(record.frameWidth));
  // Counts words, not bytes, including the two size words: a 4 x 4 block has 2 + 8 = 10.
  host::PutI32(out, record.blockWords.value_or(static_cast<int32_t>(record.block.size())));
  for (uint16_t w : record.block) host::PutU16(out, w);
  host::PutU16(out, record.unused);
  return out;
}

std::vector<uint8_t> BuildPac(const PacFile& pac) {
  std::vector<uint8_t> out(pac.name.begin(), pac.name.end());
  // Cuts a long name as well as padding a short one, so the frame count is always at byte 17.
  out.resize(17, ' ');
  host::PutU16(out, static_cast<uint16_t>(
                        pac.frameCount.value_or(static_cast<int16_t>(pac.records.size()))));
  for (const PacRecord& r : pac.records) {
    auto bytes = EncodePacRecord(r);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  out.insert(out.end(), pac.trailer.begin(), pac.trailer.end());
  std::vector<uint8_t> palette = pac.palette.empty() ? SamplePalette() : pac.palette;
  // Exactly 768 bytes, cut or filled with zeros, so that the palette can be found by counting back
  // from the end of the file.
  palette.resize(768, 0);
  out.insert(out.end(), palette.begin(), palette.end());
  return out;
}

PacFile GeneratePac(uint32_t seed, int frames, int maxSide) {
  uint32_t state = seed * 2654435761u + 1;
  auto next = [&state](int range) {
    // The low 8 bits of the state are dropped below, as the low bits of such a generator repeat
    // after few steps.
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<uint32_t>(range));
  };
  PacFile pac;
  pac.name = "ANIM " + std::to_string(seed);
  // Keeps the divisor maxSide - 15 at 1 or more; a maxSide of 10 gives frames of 16 x 16.
  maxSide = std::max(maxSide, 16);
  for (int f = 0; f < frames; ++f) {
    // With maxSide 40, frame 3 and a random 4: 16 + (21 + 4) % 25 = 16. The largest result is
    // maxSide itself.
    int w = 16 + (f * 7 + next(9)) % (maxSide - 15);
    int h = 16 + (f * 5 + next(9)) % (maxSide - 15);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Rings that move outwards from frame to frame, on a border of colour 15.
        int dx = x - w / 2, dy = y - h / 2;
        // A given ring value lies 48 further out in squared distance with each frame.
        int ring = (dx * dx + dy * dy) / 24 - f * 2;
        bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
        // The double remainder keeps negative rings in 0..63: ring -2 gives 62, and colour 94 when
        // seed % 4 is 0. The highest colour is 32 + 63 + 144 = 239, so it fits a byte.
        pixels[static_cast<size_t>(y) * w + x] =
            border ? 15 : static_cast<uint8_t>(32 + ((ring % 64) + 64) % 64 + (seed % 4) * 48);
      }
    PacRecord r;
    // Slots run from 1 to 32 and then start again.
    r.slot = static_cast<int16_t>(1 + f % 32);
    r.frameWidth = static_cast<int16_t>(w);
    r.frameHeight = static_cast<int16_t>(h);
    // Centred in a grid cell of 96 pixels when it fits there.
    r.offsetX = static_cast<int16_t>(std::max(0, (96 - w) / 2));
    r.offsetY = static_cast<int16_t>(std::max(0, (96 - h) / 2));
    r.block = ImageBlock(w, h, pixels);
    pac.records.push_back(std::move(r));
  }
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 256; ++i) {
    // A 6-bit colour wheel with a grey ramp in the first 32 entries.
    int r, g, b;
    if (i < 32) {
      r = g = b = i * 2;
    } else {
      // Each turn of the wheel takes 48 entries, in three parts of 16. Entry 50 has t = 18, part 1
      // and v = 8, which gives 0, 55, 8.
      int t = (i - 32) % 48, part = t / 16, v = (t % 16) * 4;
      r = part == 0 ? 63 - v : part == 1 ? 0 : v;
      g = part == 0 ? v : part == 1 ? 63 - v : 0;
      b = part == 0 ? 0 : part == 1 ? v : 63 - v;
    }
    palette[i * 3] = static_cast<uint8_t>(r);
    palette[i * 3 + 1] = static_cast<uint8_t>(g);
    palette[i * 3 + 2] = static_cast<uint8_t>(b);
  }
  // The caption is drawn in colour 2 on colour 0.
  palette[0] = palette[1] = palette[2] = 0;
  // Entry 2 starts at byte 6. This has to come after the loop, which put a dark grey there.
  palette[6] = palette[7] = 63;
  palette[8] = 16;
  pac.palette = palette;
  return pac;
}

}  // namespace samples
