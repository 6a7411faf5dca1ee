// The streaming archive writer: the planned layout and its limits, the bytes written,
// and a writer that is not given exactly the planned data.
#include "gob/gob_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fault_fixtures.h"
#include "support/run_program.h"
#include "support/sprite_fixtures.h"
#include "tools/samples/gob_writer.h"

namespace {

using testing_support::ReadBytes;
using testing_support::ScratchDir;
using Bytes = std::vector<uint8_t>;

// The largest directory offset a plan may have, the bound itself included: 268435456.
constexpr int64_t kLimit = int64_t{1} << 28;

// An entry begins where the one before it ends, and the first begins after the 8-byte header: 8 +
// 10 = 18. B is empty, so C begins at 18 as well, and C's 5 bytes bring the directory to 23.
TEST(GobPlan, OffsetsOneAfterAnotherFromTheHeader) {
  auto plan = gob::PlanGobArchive({{"A", 10}, {"B", 0}, {"C", 5}}, nullptr);
  ASSERT_TRUE(plan);
  ASSERT_EQ(plan->entries.size(), 3u);
  EXPECT_EQ(plan->entries[0].start, 8);
  EXPECT_EQ(plan->entries[1].start, 18);
  EXPECT_EQ(plan->entries[2].start, 18);
  EXPECT_EQ(plan->entries[2].size, 5);
  EXPECT_EQ(plan->entries[2].name, "C");
  EXPECT_EQ(plan->dirOffset, 23);
  // The directory is a 4-byte count and 21 bytes per entry, so the file ends at 23 + 4 + 63 = 90.
  EXPECT_EQ(plan->fileSize, 23 + 4 + 3 * 21);
}

// With the 8-byte header, an entry of 2^28 - 8 bytes puts the directory exactly on the limit, and
// two halves of 2^28 pass it by 8. The two INT64_MAX sizes plus 8 come to 6 modulo 2^64, so a
// limit checked after a wrapping sum would let them in.
TEST(GobPlan, TheListersLimitsBoundsIncluded) {
  struct Case {
    const char* what;
    std::vector<gob::PlannedEntry> entries;
    bool fits;
  };
  std::vector<gob::PlannedEntry> most(65536, {"E", 0});
  std::vector<gob::PlannedEntry> tooMany(65537, {"E", 0});
  for (const Case& c : std::vector<Case>{
           {"65536 entries", most, true},
           {"65537 entries", tooMany, false},
           {"directory at 2^28", {{"A", kLimit - 8}}, true},
           {"directory past 2^28", {{"A", kLimit - 7}}, false},
           {"two entries past 2^28", {{"A", kLimit / 2}, {"B", kLimit / 2}}, false},
           {"an entry past 2^31", {{"A", int64_t{1} << 31}}, false},
           {"sizes whose sum wraps", {{"A", INT64_MAX}, {"B", INT64_MAX}}, false},
           {"negative size", {{"A", -1}}, false},
       }) {
    std::string why;
    EXPECT_EQ(gob::PlanGobArchive(c.entries, &why).has_value(), c.fits) << c.what;
    // The reason must be filled in exactly when there is no plan; a plan that fits leaves the
    // string untouched.
    EXPECT_EQ(why.empty(), c.fits) << c.what << ": " << why;
  }
}

// The writer's archive is byte for byte the one the sample writer lays out in memory.
TEST(GobArchiveWriter, WritesTheGameLayout) {
  ScratchDir dir;
  const std::vector<std::pair<std::string, Bytes>> files = {
      {"SPRITE.WAX", testing_support::Pattern(40000, 1)},
      {"EMPTY", {}},
      {"ABCDEFGH.IJK", testing_support::Pattern(7, 2)},
  };
  samples::GobWriter expected;
  std::vector<gob::PlannedEntry> planned;
  for (const auto& [name, bytes] : files) {
    expected.AddFile(name, bytes);
    planned.push_back({name, static_cast<int64_t>(bytes.size())});
  }
  gob::GobArchiveWriter writer(*gob::PlanGobArchive(planned, nullptr));
  ASSERT_TRUE(writer.Create(dir / "OUT.GOB"));
  // The writer gets one stream, with no word on where an entry ends. The 40000 bytes go as 40
  // pieces of 999 and one of 40, and EMPTY causes no call at all.
  for (const auto& [name, bytes] : files)  // in uneven pieces
    for (size_t at = 0; at < bytes.size(); at += 999)
      ASSERT_TRUE(writer.Write(bytes.data() + at, std::min<size_t>(999, bytes.size() - at)));
  EXPECT_FALSE(testing_support::FileExistsOnHost(dir / "OUT.GOB")) << "before the commit";
  ASSERT_TRUE(writer.Commit()) << writer.Error().message();
  EXPECT_EQ(ReadBytes(dir / "OUT.GOB"), expected.Bytes());
  EXPECT_EQ(testing_support::Unexpected(dir.path(), {"OUT.GOB"}), std::set<std::string>{});
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(GobArchiveWriter, RefusesMoreOrLessThanThePlannedData) {
  ScratchDir dir;
  const Bytes earlier = {'o', 'l', 'd'};
  for (int64_t give : {9, 11}) {
    testing_support::WriteBytes(dir / "OUT.GOB", earlier);
    {
      // The inner block ends the writer's life before the directory is examined, so the checks
      // below also cover its destructor.
      gob::GobArchiveWriter writer(*gob::PlanGobArchive({{"A", 10}}, nullptr));
      ASSERT_TRUE(writer.Create(dir / "OUT.GOB"));
      Bytes data(static_cast<size_t>(give), 7);
      // Nine bytes are accepted, and it is Commit that finds the tenth missing; eleven are refused
      // here, and Commit must still fail afterwards.
      const bool wrote = writer.Write(data.data(), data.size());
      EXPECT_EQ(wrote, give <= 10) << give;
      EXPECT_FALSE(writer.Commit()) << give;
      EXPECT_EQ(writer.Error(), std::errc::invalid_argument);
    }
    EXPECT_EQ(ReadBytes(dir / "OUT.GOB"), earlier) << give;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "the temporary file is removed";
  }
}

}  // namespace
