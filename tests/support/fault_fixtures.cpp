#include "support/fault_fixtures.h"

#include <array>
#include <filesystem>

#include "support/sprite_fixtures.h"
#include "tools/samples/wax_writer.h"

namespace testing_support {

RebuildJob MakeRebuildJob(int frames, int side) {
  samples::WaxWriter w;
  std::array<int32_t, 32> slots{};
  RebuildJob job;
  // The slot table has 32 entries, so a larger frame count still gives 32 cells and 32 FMEs.
  for (int i = 0; i < frames && i < 32; ++i) {
    std::vector<uint8_t> pixels = Pattern(static_cast<size_t>(side * side), i);
    slots[i] = w.AddFrame(w.AddRawCell(side, side, pixels));
    samples::WaxWriter other;
    // The seeds 0 to 31 and 100 to 131 never meet. AddRawCell's result is where the cell starts,
    // and the FME is made from the bytes from there to the end.
    int32_t at = other.AddRawCell(side, side, Pattern(pixels.size(), 100 + i));
    job.fmes.push_back(
        samples::MakeFme(std::vector<uint8_t>(other.Bytes().begin() + at, other.Bytes().end())));
  }
  AddSequenceAction(w, slots);
  job.wax = w.Bytes();
  return job;
}

void PutRebuildJob(const std::string& dir, const RebuildJob& job, const std::string& waxName) {
  WriteBytes(dir + "/" + waxName, job.wax);
  for (size_t i = 0; i < job.fmes.size(); ++i)
    WriteBytes(dir + "/F" + std::to_string(i + 1) + ".FME", job.fmes[i]);
}

std::string RebuildAnswers(const RebuildJob& job, const std::string& from, const std::string& to) {
  std::string input = from + "\n" + to + "\n";
  for (size_t i = 0; i < job.fmes.size(); ++i) input += "F" + std::to_string(i + 1) + ".FME\n";
  return input;
}

bool IsTemporaryOf(const std::string& entry, const std::string& target) {
  const std::string prefix = "." + target + ".tmp";
  // Only the length of the suffix is checked: for B.WAX the prefix .B.WAX.tmp has 10 characters,
  // so the entry must have 16.
  return entry.size() == prefix.size() + 6 && entry.compare(0, prefix.size(), prefix) == 0;
}

std::set<std::string> Unexpected(const std::string& dir, const std::set<std::string>& expected) {
  std::set<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string entry = e.path().filename().string();
    bool known = expected.count(entry) > 0;
    for (const std::string& target : expected) known = known || IsTemporaryOf(entry, target);
    if (!known) left.insert(entry);
  }
  return left;
}

std::set<std::string> Extra(const std::string& dir, const std::set<std::string>& expected) {
  std::set<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (!expected.count(e.path().filename().string())) left.insert(e.path().filename().string());
  return left;
}

}  // namespace testing_support
