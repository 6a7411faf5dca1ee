// Inputs for the fault tests: a tarnwick rebuild of many frames with the FME files
// that replace every cell, and the helpers that check a directory after a run.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace testing_support {

// A WAX of frames uncompressed side x side cells, one per frame, and an FME of the same
// size with other pixels for each of them.
struct RebuildJob {
  std::vector<uint8_t> wax;
  std::vector<std::vector<uint8_t>> fmes;  // F1.FME, F2.FME, ...
};
RebuildJob MakeRebuildJob(int frames, int side);

// Writes the WAX as waxName and the FMEs into dir.
void PutRebuildJob(const std::string& dir, const RebuildJob& job, const std::string& waxName);

// tarnwick's answers: the existing WAX, the new one, then every FME.
std::string RebuildAnswers(const RebuildJob& job, const std::string& from, const std::string& to);

// A temporary file of host::ReplacingFile for target: ".TARGET.tmpXXXXXX".
bool IsTemporaryOf(const std::string& entry, const std::string& target);

// The entries of dir that are neither in expected nor a temporary file of a target in
// expected.
std::set<std::string> Unexpected(const std::string& dir, const std::set<std::string>& expected);
// The entries of dir that are not in expected, temporary files included.
std::set<std::string> Extra(const std::string& dir, const std::set<std::string>& expected);

}  // namespace testing_support
