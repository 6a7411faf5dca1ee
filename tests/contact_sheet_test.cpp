// The demo's contact sheet tool: pictures of different sizes in tiles of the largest,
// row by row, with a grey gap; an input it cannot read leaves no sheet.
#include <gtest/gtest.h>
#include <png.h>

#include <array>

#include "support/png_file.h"
#include "support/run_program.h"

namespace {

using testing_support::FileExistsOnHost;
using testing_support::ReadPng;
using testing_support::RunProgram;
using testing_support::ScratchDir;

const std::string kTool = std::string(DFKIT_BIN_DIR) + "/../tools/make_contact_sheet";
constexpr std::array<uint8_t, 3> kGrey = {96, 96, 96};

void WriteSolidPng(const std::string& path, uint32_t w, uint32_t h, std::array<uint8_t, 3> rgb) {
  std::vector<uint8_t> pixels;
  for (uint32_t i = 0; i < w * h; ++i) pixels.insert(pixels.end(), rgb.begin(), rgb.end());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = PNG_FORMAT_RGB;
  // The row stride of 0 tells libpng that the rows are tightly packed, as the loop above builds
  // them.
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr));
}

// Assumes three bytes a pixel, so the channel count must be checked first. In a sheet 32 wide, (4,
// 20) starts at (20 * 32 + 4) * 3 = 1932.
std::array<uint8_t, 3> Rgb(const testing_support::PngImage& png, uint32_t x, uint32_t y) {
  const size_t at = (size_t{y} * png.width + x) * 3;
  return {png.pixels[at], png.pixels[at + 1], png.pixels[at + 2]};
}

TEST(ContactSheet, TilesOfTheLargestPictureRowByRow) {
  ScratchDir dir;
  const std::array<uint8_t, 3> red = {255, 0, 0}, green = {0, 255, 0}, blue = {0, 0, 255};
  // The largest width and the largest height come from different pictures, a.png and b.png, so the
  // 10 x 12 tile matches neither file.
  WriteSolidPng(dir / "a.png", 10, 6, red);
  WriteSolidPng(dir / "b.png", 4, 12, green);
  WriteSolidPng(dir / "c.png", 8, 8, blue);
  auto r = RunProgram(
      kTool, {.args = {dir / "sheet.png", "2", dir / "a.png", dir / "b.png", dir / "c.png"}});
  ASSERT_EQ(r.status, 0) << r.err;
  auto sheet = ReadPng(dir / "sheet.png");
  ASSERT_TRUE(sheet.ok);
  ASSERT_EQ(sheet.channels, 3);
  // Tiles of 10 x 12 with a gap of 4 around and between them: 2 columns, 2 rows.
  EXPECT_EQ(sheet.width, 4u + 2 * 14);
  EXPECT_EQ(sheet.height, 4u + 2 * 16);
  struct Probe {
    uint32_t x, y;
    std::array<uint8_t, 3> rgb;
  };
  // The probes sit on both sides of the edges. Red covers x 4..13 and y 4..9, so (13, 9) is red
  // while (14, 4) and (4, 10) are grey. The second column starts at x 4 + 14 = 18 and the second
  // row at y 4 + 16 = 20; the unused tile at (18, 20) stays grey.
  const Probe probes[] = {
      {0, 0, kGrey},   {4, 4, red},     {13, 9, red},    {14, 4, kGrey}, {4, 10, kGrey},
      {18, 4, green},  {21, 15, green}, {22, 4, kGrey},  {4, 20, blue},  {11, 27, blue},
      {12, 20, kGrey}, {18, 20, kGrey}, {31, 35, kGrey},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(Rgb(sheet, p.x, p.y), p.rgb) << "at " << p.x << "," << p.y;
}

TEST(ContactSheet, AnUnreadablePictureLeavesNoSheet) {
  ScratchDir dir;
  WriteSolidPng(dir / "a.png", 4, 4, kGrey);
  testing_support::WriteText(dir / "bad.png", "not a picture");
  auto r = RunProgram(kTool, {.args = {dir / "sheet.png", "3", dir / "a.png", dir / "bad.png"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;
  EXPECT_FALSE(FileExistsOnHost(dir / "sheet.png"));
  // A column count of 0 is answered with status 2, distinct from the 1 of an unreadable picture.
  EXPECT_EQ(RunProgram(kTool, {.args = {dir / "sheet.png", "0", dir / "a.png"}}).status, 2);
}

}  // namespace
