// Bytes gathered into writes that end at 64 KiB boundaries: whatever the sizes of the
// pieces and wherever they start, the file holds them in order, and what lies before
// the start is left to the caller.
#include "host/core/block_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

TEST(BlockWriter, PiecesOfAnySizeLandInOrderFromTheStart) {
  constexpr size_t kBlock = 64 * 1024;
  struct Case {
    std::string what;
    int64_t start;
    std::vector<size_t> pieces;
  };
  const std::vector<Case> cases = {
      {"small pieces across boundaries", 11280, {60000, 60504, 1, 0, 70000, 3}},
      {"one piece of several blocks", 100, {3 * kBlock + 17}},
      {"start on a boundary, whole blocks", static_cast<int64_t>(kBlock), {kBlock, kBlock}},
      {"a piece that ends a block exactly", 11280, {kBlock - 11280, 5}},
      {"nothing after the start", 40, {}},
  };
  for (const Case& c : cases) {
    testing_support::ScratchDir dir;
    host::ReplacingFile file;
    ASSERT_TRUE(file.CreateAtHostPath(dir / "out.bin", host::Existing::kFollow)) << c.what;
    host::BlockWriter writer(file, c.start);
    std::vector<uint8_t> expected(static_cast<size_t>(c.start), 0xEE);
    uint8_t next = 0;
    for (size_t n : c.pieces) {
      std::vector<uint8_t> piece(n);
      for (uint8_t& b : piece) b = next = static_cast<uint8_t>(next * 31 + 7);
      ASSERT_TRUE(writer.Add(piece.data(), piece.size())) << c.what;
      expected.insert(expected.end(), piece.begin(), piece.end());
    }
    ASSERT_TRUE(writer.Flush()) << c.what;
    EXPECT_EQ(writer.End(), static_cast<int64_t>(expected.size())) << c.what;
    // The caller writes what lies before the start.
    const std::vector<uint8_t> head(static_cast<size_t>(c.start), 0xEE);
    ASSERT_TRUE(file.WriteAt(0, head.data(), head.size())) << c.what;
    ASSERT_TRUE(file.Commit(host::ReplacingFile::Flush::kNoFlush)) << c.what;
    EXPECT_EQ(testing_support::ReadBytes(dir / "out.bin"), expected) << c.what;
  }
}

}  // namespace
