#include "tools/samples/gob_writer.h"

#include <algorithm>
#include <cstdio>

#include "gob/gob_directory.h"
#include "host/core/byte_reader.h"
#include "host/core/replace_file.h"

namespace samples {

GobWriter::GobWriter() {
  const auto header = gob::GobHeaderBytes(0);
  data_.assign(header.begin(), header.end());
}

int32_t GobWriter::AddData(const std::vector<uint8_t>& bytes) {
  // Taken before the insert. data_ begins with the header, so this is an offset from the start of
  // the archive.
  int32_t at = static_cast<int32_t>(data_.size());
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  return at;
}

void GobWriter::AddEntry(int32_t start, int32_t size, const std::string& name) {
  auto bytes = GobEntryBytes(start, size, name);
  entries_.insert(entries_.end(), bytes.begin(), bytes.end());
}

void GobWriter::AddFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  int32_t start = AddData(bytes);
  AddEntry(start, static_cast<int32_t>(bytes.size()), name);
}

std::vector<uint8_t> GobWriter::Bytes() const {
  std::vector<uint8_t> out = data_;
  out[3] = fourth_;
  host::StoreU32(out.data() + 4,
                 static_cast<uint32_t>(forcedDir_ ? dirOffset_ : DirectoryOffset()));
  host::PutI32(out,
               forcedCount_ ? count_ : static_cast<int32_t>(entries_.size() / gob::kEntrySize));
  out.insert(out.end(), entries_.begin(), entries_.end());
  return out;
}

std::vector<uint8_t> GobEntryBytes(int32_t start, int32_t size, const std::string& name) {
  const auto bytes = gob::GobEntryBytes({start, size, name});
  return {bytes.begin(), bytes.end()};
}

uint8_t GeneratedGobByte(int index, int64_t position) {
  // Unsigned, so that the product may wrap. The byte depends on index and position alone, and a
  // test can work out any of them without the file.
  uint64_t x =
      static_cast<uint64_t>(position) * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(index);
  return static_cast<uint8_t>((x >> 29) ^ (x >> 47));
}

bool WriteGeneratedGob(const std::string& path, int count, int64_t entrySize) {
  host::ReplacingFile file;
  if (!file.CreateAtHostPath(path, host::Existing::kFollow)) return false;
  // The directory right after the header, so that the data may reach the largest
  // start offset a lister accepts.
  const int64_t firstData = gob::kHeaderSize + gob::kCountSize + int64_t{gob::kEntrySize} * count;
  const auto header = gob::GobHeaderBytes(gob::kHeaderSize);
  std::vector<uint8_t> head(header.begin(), header.end());
  host::PutI32(head, count);
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "E%05d.DAT", i);
    auto entry = GobEntryBytes(static_cast<int32_t>(firstData + i * entrySize),
                               static_cast<int32_t>(entrySize), name);
    head.insert(head.end(), entry.begin(), entry.end());
  }
  bool ok = static_cast<bool>(file.Write(head.data(), head.size()));
  std::vector<uint8_t> chunk(65536);
  for (int i = 0; ok && i < count; ++i) {
    for (int64_t done = 0; ok && done < entrySize;) {
      size_t n = static_cast<size_t>(std::min<int64_t>(entrySize - done, 65536));
      for (size_t k = 0; k < n; ++k) chunk[k] = GeneratedGobByte(i, done + static_cast<int64_t>(k));
      ok = static_cast<bool>(file.Write(chunk.data(), n));
      done += static_cast<int64_t>(n);
    }
  }
  // Made again on every run: no flush to disk.
  return ok && static_cast<bool>(file.Commit(host::ReplacingFile::Flush::kNoFlush));
}

}  // namespace samples
