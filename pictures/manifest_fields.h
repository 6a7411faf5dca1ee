// The fields of manifest.json's records, in record order, each with the member of the
// record it holds and what a description may leave out: the one table that the
// description is written from and read by.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pictures/sprite_pictures.h"

namespace pictures::manifest {

enum class Value : uint8_t {
  kLong,     // a 32-bit number; the fallback when left out, or required without one
  kCount,    // a 32-bit number that may be left out, and is then unknown
  kRange,    // a number from min to max; the fallback when left out
  kIndex,    // the index of a cell (a frame's link); an FME's frame has none
  kSlots,    // a list of up to 32 indices, null for an empty slot
  kPicture,  // the name of a picture in the directory
  kFlag,     // true or false; the fallback (0 or 1) when left out
};

// The member of a record that a field holds, reached through a plain function so that
// one table can name members of every type.
template <typename>
struct MemberOf;
template <typename R, typename T>
struct MemberOf<T R::*> {
  using Record = R;
  using Type = T;
};
template <auto member>
typename MemberOf<decltype(member)>::Type& Get(typename MemberOf<decltype(member)>::Record& r) {
  return r.*member;
}

template <typename Record>
struct Field {
  std::string_view key;
  Value value;
  // The member that holds the value, by its type; the others are null.
  int32_t& (*number)(Record&) = nullptr;                // kLong, kRange, kIndex
  std::optional<int32_t>& (*count)(Record&) = nullptr;  // kCount
  Slots& (*slots)(Record&) = nullptr;                   // kSlots
  std::string& (*text)(Record&) = nullptr;              // kPicture; none: the texture's own picture
  bool& (*flag)(Record&) = nullptr;                     // kFlag
  std::optional<int32_t> fallback{};
  int64_t min = INT32_MIN, max = INT32_MAX;  // kRange
  const char* target = nullptr;              // kSlots: what the indices name
};

using V = Value;

inline constexpr Field<HeaderFields> kHeaderFields[] = {
    {.key = "version",
     .value = V::kLong,
     .number = Get<&HeaderFields::version>,
     .fallback = kDefaultVersion},
    {.key = "nSeqs", .value = V::kCount, .count = Get<&HeaderFields::nSeqs>},
    {.key = "nFrames", .value = V::kCount, .count = Get<&HeaderFields::nFrames>},
    {.key = "nCells", .value = V::kCount, .count = Get<&HeaderFields::nCells>},
    {.key = "xScale", .value = V::kLong, .number = Get<&HeaderFields::xScale>},
    {.key = "yScale", .value = V::kLong, .number = Get<&HeaderFields::yScale>},
    {.key = "extraLight",
     .value = V::kLong,
     .number = Get<&HeaderFields::extraLight>,
     .fallback = 0},
    {.key = "pad4", .value = V::kLong, .number = Get<&HeaderFields::pad4>, .fallback = 0},
    {.key = "apWax", .value = V::kSlots, .slots = Get<&HeaderFields::apWax>, .target = "action"},
};

inline constexpr Field<ActionFields> kActionFields[] = {
    {.key = "worldWidth", .value = V::kLong, .number = Get<&ActionFields::worldWidth>},
    {.key = "worldHeight", .value = V::kLong, .number = Get<&ActionFields::worldHeight>},
    {.key = "frameRate", .value = V::kLong, .number = Get<&ActionFields::frameRate>},
    {.key = "nFrames", .value = V::kLong, .number = Get<&ActionFields::nFrames>, .fallback = 0},
    {.key = "pad2", .value = V::kLong, .number = Get<&ActionFields::pad2>, .fallback = 0},
    {.key = "pad3", .value = V::kLong, .number = Get<&ActionFields::pad3>, .fallback = 0},
    {.key = "pad4", .value = V::kLong, .number = Get<&ActionFields::pad4>, .fallback = 0},
    {.key = "apSeq", .value = V::kSlots, .slots = Get<&ActionFields::apSeq>, .target = "sequence"},
};

inline constexpr Field<SeqFields> kSeqFields[] = {
    {.key = "pad1", .value = V::kLong, .number = Get<&SeqFields::pad1>, .fallback = 0},
    {.key = "pad2", .value = V::kLong, .number = Get<&SeqFields::pad2>, .fallback = 0},
    {.key = "pad3", .value = V::kLong, .number = Get<&SeqFields::pad3>, .fallback = 0},
    {.key = "pad4", .value = V::kLong, .number = Get<&SeqFields::pad4>, .fallback = 0},
    {.key = "apFrame", .value = V::kSlots, .slots = Get<&SeqFields::apFrame>, .target = "frame"},
};

// xShift and yShift left out are set from the cell's picture once it is loaded; the
// reader notes which (kXShift, kYShift).
inline constexpr Field<FrameFields> kFrameFields[] = {
    {.key = "xShift", .value = V::kLong, .number = Get<&FrameFields::xShift>, .fallback = 0},
    {.key = "yShift", .value = V::kLong, .number = Get<&FrameFields::yShift>, .fallback = 0},
    {.key = "flip", .value = V::kLong, .number = Get<&FrameFields::flip>, .fallback = 0},
    {.key = "cell", .value = V::kIndex, .number = Get<&FrameFields::cell>},
    {.key = "unitwidth", .value = V::kLong, .number = Get<&FrameFields::unitwidth>, .fallback = 0},
    {.key = "unitheight",
     .value = V::kLong,
     .number = Get<&FrameFields::unitheight>,
     .fallback = 0},
    {.key = "pad3", .value = V::kLong, .number = Get<&FrameFields::pad3>, .fallback = 0},
    {.key = "pad4", .value = V::kLong, .number = Get<&FrameFields::pad4>, .fallback = 0},
};
inline constexpr int kXShift = 0, kYShift = 1;

inline constexpr Field<CellPicture> kCellFields[] = {
    {.key = "png", .value = V::kPicture, .text = Get<&CellPicture::png>},
    {.key = "compressed", .value = V::kFlag, .flag = Get<&CellPicture::compressed>, .fallback = 1},
    {.key = "aOffsets", .value = V::kLong, .number = Get<&CellPicture::aOffsets>, .fallback = 0},
    {.key = "pad1", .value = V::kLong, .number = Get<&CellPicture::pad1>, .fallback = 0},
    {.key = "width", .value = V::kCount, .count = Get<&CellPicture::writtenWidth>},
    {.key = "height", .value = V::kCount, .count = Get<&CellPicture::writtenHeight>},
};

// idemX and idemY left out are -1 until the picture's size is known.
inline constexpr Field<TextureFields> kTextureFields[] = {
    {.key = "png", .value = V::kPicture},
    {.key = "idemX",
     .value = V::kRange,
     .number = Get<&TextureFields::idemX>,
     .fallback = -1,
     .min = 0,
     .max = 65535},
    {.key = "idemY",
     .value = V::kRange,
     .number = Get<&TextureFields::idemY>,
     .fallback = -1,
     .min = 0,
     .max = 65535},
    {.key = "transparent",
     .value = V::kRange,
     .number = Get<&TextureFields::transparent>,
     .fallback = 0x36,
     .min = 0,
     .max = 255},
    {.key = "dataSize", .value = V::kLong, .number = Get<&TextureFields::dataSize>, .fallback = 0},
};

}  // namespace pictures::manifest
