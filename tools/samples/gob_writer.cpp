#include "tools/samples/gob_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/core/byte_reader.h"

namespace samples {

GobWriter::GobWriter() : data_{'G', 'O', 'B', '\n', 0, 0, 0, 0} {}

int32_t GobWriter::AddData(const std::vector<uint8_t>& bytes) {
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
  host::PutI32(out, forcedCount_ ? count_ : static_cast<int32_t>(entries_.size() / 21));
  out.insert(out.end(), entries_.begin(), entries_.end());
  return out;
}

std::vector<uint8_t> GobEntryBytes(int32_t start, int32_t size, const std::string& name) {
  std::vector<uint8_t> out;
  host::PutI32(out, start);
  host::PutI32(out, size);
  uint8_t field[13] = {};
  std::memcpy(field, name.data(), name.size() < 13 ? name.size() : 13);
  out.insert(out.end(), field, field + 13);
  return out;
}

uint8_t GeneratedGobByte(int index, int64_t position) {
  uint64_t x =
      static_cast<uint64_t>(position) * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(index);
  return static_cast<uint8_t>((x >> 29) ^ (x >> 47));
}

bool WriteGeneratedGob(const std::string& path, int count, int64_t entrySize) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // The directory right after the header, so that the data may reach the largest
  // start offset a lister accepts.
  int64_t firstData = 8 + 4 + 21 * static_cast<int64_t>(count);
  std::vector<uint8_t> head = {'G', 'O', 'B', '\n'};
  host::PutI32(head, 8);
  host::PutI32(head, count);
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "E%05d.DAT", i);
    auto entry = GobEntryBytes(static_cast<int32_t>(firstData + i * entrySize),
                               static_cast<int32_t>(entrySize), name);
    head.insert(head.end(), entry.begin(), entry.end());
  }
  bool ok = std::fwrite(head.data(), 1, head.size(), f) == head.size();
  std::vector<uint8_t> chunk(65536);
  for (int i = 0; ok && i < count; ++i) {
    for (int64_t done = 0; ok && done < entrySize;) {
      size_t n = static_cast<size_t>(std::min<int64_t>(entrySize - done, 65536));
      for (size_t k = 0; k < n; ++k) chunk[k] = GeneratedGobByte(i, done + static_cast<int64_t>(k));
      ok = std::fwrite(chunk.data(), 1, n, f) == n;
      done += static_cast<int64_t>(n);
    }
  }
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace samples
