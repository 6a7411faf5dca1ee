#include "gob/gob_writer.h"

namespace gob {

std::optional<GobPlan> PlanGobArchive(const std::vector<PlannedEntry>& entries, std::string* why) {
  auto fail = [why](const std::string& text) -> std::optional<GobPlan> {
    if (why) *why = text;
    return std::nullopt;
  };
  if (entries.size() > static_cast<size_t>(kMaxEntries))
    return fail(std::to_string(entries.size()) + " entries, more than the " +
                std::to_string(kMaxEntries) + " a GOB archive may hold");
  GobPlan plan;
  int64_t next = kHeaderSize;
  for (const PlannedEntry& planned : entries) {
    // Every data offset is at most the directory offset, so checking the directory's
    // bound after each entry bounds them all, and keeps the sum far from overflowing.
    if (planned.size < 0 || planned.size > kMaxDirOffset - next)
      return fail("the data would pass offset " + std::to_string(kMaxDirOffset) +
                  ", the largest a GOB archive may use, at " + planned.name);
    plan.entries.push_back(
        {static_cast<int32_t>(next), static_cast<int32_t>(planned.size), planned.name});
    next += planned.size;
  }
  plan.dirOffset = static_cast<int32_t>(next);
  plan.fileSize = next + kCountSize + int64_t{kEntrySize} * static_cast<int64_t>(entries.size());
  return plan;
}

bool GobArchiveWriter::Put(const void* bytes, size_t n) {
  if (host::FileResult put = file_.Write(bytes, n); !put) {
    error_ = put.error;
    return false;
  }
  written_ += static_cast<int64_t>(n);
  return true;
}

bool GobArchiveWriter::Create(const std::string& hostPath) {
  // The archive is a name the user gave: a link to it is followed.
  if (host::FileResult created = file_.CreateAtHostPath(hostPath, host::Existing::kFollow);
      !created) {
    error_ = created.error;
    return false;
  }
  written_ = 0;
  const auto header = GobHeaderBytes(plan_.dirOffset);
  return Put(header.data(), header.size());
}

bool GobArchiveWriter::Write(const uint8_t* bytes, size_t n) {
  if (static_cast<int64_t>(n) > plan_.dirOffset - written_) {
    error_ = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  return Put(bytes, n);
}

bool GobArchiveWriter::CopyFrom(const host::InFile& in, int64_t offset, int64_t n,
                                std::span<uint8_t> buffer, int64_t& copied) {
  copied = 0;
  if (n > plan_.dirOffset - written_) {
    error_ = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  const host::FileResult put = file_.CopyFrom(in, offset, n, buffer, copied);
  written_ += copied;
  error_ = put.error;
  return static_cast<bool>(put);
}

bool GobArchiveWriter::Commit(host::ReplacingFile::Flush flush) {
  if (written_ != plan_.dirOffset) {
    error_ = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  std::vector<uint8_t> directory;
  directory.reserve(static_cast<size_t>(plan_.fileSize - plan_.dirOffset));
  host::PutI32(directory, static_cast<int32_t>(plan_.entries.size()));
  for (const GobEntry& entry : plan_.entries) {
    const auto bytes = GobEntryBytes(entry);
    directory.insert(directory.end(), bytes.begin(), bytes.end());
  }
  if (!Put(directory.data(), directory.size())) return false;
  // An archive may replace one that cannot be made again: then it reaches the disk
  // before its name does.
  if (host::FileResult committed = file_.Commit(flush); !committed) {
    error_ = committed.error;
    return false;
  }
  return true;
}

}  // namespace gob
