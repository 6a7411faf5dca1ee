// The one bounds-checked reader of the toolkit. Every binary format (WAX, FME, PAC,
// WAD, GOB) is read through it: a view of bytes that answers "what is at offset o"
// only when all the bytes asked for lie inside the view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host {

class ByteView {
 public:
  ByteView() = default;
  ByteView(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit ByteView(std::span<const uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {}
  ByteView(const std::vector<uint8_t>& bytes) : data_(bytes.data()), size_(bytes.size()) {}
  // A view of a temporary vector would point at freed bytes once the statement ends.
  ByteView(std::vector<uint8_t>&&) = delete;

  size_t size() const { return size_; }
  const uint8_t* data() const { return data_; }

  // True when the n bytes at offset lie wholly inside the view. Offsets are signed
  // 64-bit so that a negative offset read from a file is simply "outside".
  bool Holds(int64_t offset, int64_t n) const {
    return offset >= 0 && n >= 0 && static_cast<uint64_t>(offset) <= size_ &&
           static_cast<uint64_t>(n) <= size_ - static_cast<uint64_t>(offset);
  }

  // Defined here, so that record decoders that read field after field stay fast.
  std::optional<uint8_t> U8(int64_t offset) const {
    if (!Holds(offset, 1)) return std::nullopt;
    return data_[offset];
  }
  std::optional<uint16_t> U16(int64_t offset) const;
  std::optional<int16_t> I16(int64_t offset) const {
    auto v = U16(offset);
    if (!v) return std::nullopt;
    return static_cast<int16_t>(*v);
  }
  std::optional<uint32_t> U32(int64_t offset) const;
  std::optional<int32_t> I32(int64_t offset) const {
    auto v = U32(offset);
    if (!v) return std::nullopt;
    return static_cast<int32_t>(*v);
  }

  // The part of the view from offset on, n bytes long, cut at the view's end; empty
  // when offset lies outside.
  ByteView Sub(int64_t offset, int64_t n) const;
  // n bytes at offset, or nothing when they do not all lie inside.
  std::optional<ByteView> Exact(int64_t offset, int64_t n) const;

  // An 8-byte (or any width) name field: its bytes cut at the first NUL byte.
  std::optional<std::string> Name(int64_t offset, int64_t width) const;

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// Little-endian decoding of bytes that are known to be present.
inline uint16_t LoadU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t LoadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t LoadI32(const uint8_t* p) {
  return static_cast<int32_t>(LoadU32(p));
}

inline std::optional<uint16_t> ByteView::U16(int64_t offset) const {
  if (!Holds(offset, 2)) return std::nullopt;
  return LoadU16(data_ + offset);
}

inline std::optional<uint32_t> ByteView::U32(int64_t offset) const {
  if (!Holds(offset, 4)) return std::nullopt;
  return LoadU32(data_ + offset);
}

// Little-endian encoding, for writers and test fixtures.
void PutU16(std::vector<uint8_t>& out, uint16_t v);
void PutU32(std::vector<uint8_t>& out, uint32_t v);
inline void PutI32(std::vector<uint8_t>& out, int32_t v) {
  PutU32(out, static_cast<uint32_t>(v));
}
void StoreU32(uint8_t* p, uint32_t v);

}  // namespace host
