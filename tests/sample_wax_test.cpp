// The generated sprites of the demo and the benchmarks must be sprites that every tool
// of the toolkit takes: the frame walk reads them whole and the viewer shows each of
// their frames as a picture of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "sprite/frame_walk.h"
#include "support/capture_reader.h"
#include "support/run_program.h"
#include "tools/samples/wax_writer.h"

namespace {

TEST(SampleWax, GameLayoutSpritesOpenInTheViewer) {
  for (uint32_t seed : {1u, 7u, 12u}) {
    auto wax = samples::GenerateGameWax(seed, 3, 60);
    auto list = sprite::ListFrames(wax.bytes);
    ASSERT_FALSE(list.outside.has_value());
    EXPECT_EQ(static_cast<int>(list.frames.size()), wax.framesVisited);

    testing_support::ScratchDir dir;
    testing_support::WriteBytes(dir / "S.WAX", wax.bytes);
    testing_support::WriteBytes(dir / "BEMYPAL.PAL", samples::SamplePalette());
    const int32_t nFrames = host::LoadI32(wax.bytes.data() + 8);
    std::string keys;
    for (int i = 1; i < nFrames; ++i) keys += "up,";
    auto r = testing_support::RunProgram(
        "quilp", {.args = {"s.wax"},
                  .cwd = dir.path(),
                  .env = {"DFKIT_VIDEO=headless", "DFKIT_CAPTURE=cap", "DFKIT_KEYS=" + keys + "esc"}});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::set<std::vector<uint8_t>> sprites;
    for (int f = 1; f <= nFrames; ++f) {
      auto shot = testing_support::ReadCapturePng(testing_support::CapturePath(dir / "cap", f));
      ASSERT_TRUE(shot.has_value()) << f;
      // The rows between the two text lines hold the sprite.
      std::vector<uint8_t> middle(shot->pixels.begin() + 15 * 320, shot->pixels.begin() + 185 * 320);
      EXPECT_NE(std::count(middle.begin(), middle.end(), 0), static_cast<long>(middle.size())) << f;
      sprites.insert(middle);
    }
    EXPECT_GE(sprites.size(), 3u) << "frames show different cells";
  }
}

}  // namespace
