// Bytes that follow one another in a file, gathered into writes that end at multiples
// of 64 KiB of the file: the page cache takes such writes in large pieces, at about
// two thirds of the cost of one write for each piece of some tens of KiB that starts
// anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/core/file_result.h"
#include "host/core/replace_file.h"

namespace host {

class BlockWriter {
 public:
  // The bytes go into file from offset start on.
  BlockWriter(ReplacingFile& file, int64_t start);

  // The next n bytes; what does not end a block is kept until more come or Flush.
  FileResult Add(const uint8_t* data, size_t n);
  // Writes what is kept.
  FileResult Flush();
  // The offset after the last byte added.
  int64_t End() const { return start_ + static_cast<int64_t>(kept_.size()); }

 private:
  static constexpr int64_t kBlock = 64 * 1024;

  ReplacingFile& file_;
  int64_t start_;              // the file offset of kept_[0]
  std::vector<uint8_t> kept_;  // never reaches past the end of its block
};

}  // namespace host
