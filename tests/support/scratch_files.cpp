// The file helpers of run_program.h that are the same on every host: removing a scratch
// directory, whole files written and read as raw bytes, and the names in a directory.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/run_program.h"

namespace testing_support {

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

namespace {

// The whole file, read in large pieces: a byte at a time through a stream iterator took
// a second for a few MiB in the sanitizer build. Empty when the file cannot be read.
template <typename Bytes>
Bytes ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Bytes bytes;
  std::error_code error;
  // A regular file in one piece (one byte more, to meet its end), anything else (a
  // FIFO, a device) a piece at a time.
  const uintmax_t size = std::filesystem::file_size(path, error);
  const size_t piece = error ? size_t{1} << 16 : static_cast<size_t>(size) + 1;
  for (bool more = true; more && in;) {
    const size_t had = bytes.size();
    bytes.resize(had + piece);
    in.read(reinterpret_cast<char*>(bytes.data() + had), static_cast<std::streamsize>(piece));
    const auto got = static_cast<size_t>(in.gcount());
    bytes.resize(had + got);
    more = got == piece;
  }
  return bytes;
}

}  // namespace

std::vector<uint8_t> ReadBytes(const std::string& path) {
  return ReadWhole<std::vector<uint8_t>>(path);
}

std::string ReadText(const std::string& path) {
  return ReadWhole<std::string>(path);
}

std::vector<std::string> EntryNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testing_support
