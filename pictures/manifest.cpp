#include "pictures/manifest.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "pictures/manifest_fields.h"
#include "pictures/picture_colours.h"

namespace pictures {
namespace {

using Json = nlohmann::ordered_json;

// Empty slots at the end are dropped, while those in between become null so that later entries
// keep their positions: 0, empty, 1, empty, empty gives [0, null, 1].
Json SlotList(const Slots& slots) {
  size_t used = slots.size();
  while (used > 0 && slots[used - 1] == kEmpty) --used;
  Json list = Json::array();
  for (size_t s = 0; s < used; ++s)
    list.push_back(slots[s] == kEmpty ? Json(nullptr) : Json(slots[s]));
  return list;
}

// A record's fields as its table gives them, in record order. Without `linked` the
// record is written without its cell link (an FME's frame); picture names the
// texture's picture, which its record does not hold.
template <typename Record, size_t N>
Json FieldsJson(const manifest::Field<Record> (&fields)[N], const Record& record,
                bool linked = true, const std::string* picture = nullptr) {
  using manifest::Value;
  // The accessors reach members for reading and writing alike; here they are only read.
  Record& r = const_cast<Record&>(record);
  Json j = Json::object();
  for (const manifest::Field<Record>& f : fields) {
    const std::string key(f.key);
    switch (f.value) {
      case Value::kLong:
      case Value::kRange:
        j[key] = f.number(r);
        break;
      case Value::kIndex:
        if (linked) j[key] = f.number(r);
        break;
      case Value::kCount:
        if (f.count(r)) j[key] = *f.count(r);
        break;
      case Value::kSlots:
        j[key] = SlotList(f.slots(r));
        break;
      case Value::kPicture:
        j[key] = f.text ? f.text(r) : *picture;
        break;
      case Value::kFlag:
        j[key] = f.flag(r);
        break;
    }
  }
  return j;
}

template <typename Record, size_t N>
Json ListJson(const manifest::Field<Record> (&fields)[N], const std::vector<Record>& records) {
  Json list = Json::array();
  for (const Record& record : records) list.push_back(FieldsJson(fields, record));
  return list;
}

// nlohmann's pretty form puts every list entry on a line of its own; slot lists (of
// numbers and nulls only) read better on one line: "apSeq": [0, 0, 1, null].
std::string JoinNumberLists(const std::string& pretty) {
  std::string out;
  out.reserve(pretty.size());
  size_t i = 0;
  while (i < pretty.size()) {
    const char c = pretty[i];
    // Copying strings whole keeps a "[" inside a file name from being taken for a list. A
    // backslash skips two characters, so an escaped quote does not end the string.
    if (c == '"') {  // copy a string whole, escapes included
      size_t j = i + 1;
      while (j < pretty.size() && pretty[j] != '"') j += pretty[j] == '\\' ? 2 : 1;
      out.append(pretty, i, j + 1 - i);
      i = j + 1;
      continue;
    }
    if (c == '[') {
      // The short form is built on the side and used if the list closes with nothing but numbers
      // and nulls in it. Otherwise just the "[" is copied and the scan goes on inside, so a slot
      // list nested in a list of objects is still joined.
      std::string joined = "[";
      size_t j = i + 1;
      bool plain = true;
      while (j < pretty.size() && pretty[j] != ']') {
        const char d = pretty[j];
        if (d == '\n' || d == ' ') {
          ++j;
          continue;
        }
        if (d == ',') {
          joined += ", ";
          ++j;
          continue;
        }
        // The letters n, u and l are those of null. A decimal point, a quote or a brace ends the
        // attempt.
        if (d == '-' || (d >= '0' && d <= '9') || d == 'n' || d == 'u' || d == 'l') {
          joined += d;
          ++j;
          continue;
        }
        plain = false;
        break;
      }
      if (plain && j < pretty.size()) {
        out += joined + "]";
        i = j + 1;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace

std::string WriteManifest(const SpritePictures& sprite) {
  Json j;
  j["kind"] = KindName(sprite.kind);
  if (sprite.kind == Kind::kWax) {
    j["header"] = FieldsJson(manifest::kHeaderFields, sprite.header);
    j["actions"] = ListJson(manifest::kActionFields, sprite.actions);
    j["sequences"] = ListJson(manifest::kSeqFields, sprite.sequences);
    j["frames"] = ListJson(manifest::kFrameFields, sprite.frames);
    j["cells"] = ListJson(manifest::kCellFields, sprite.cells);
  } else if (sprite.kind == Kind::kFme) {
    j["frame"] = FieldsJson(manifest::kFrameFields, sprite.frames.at(0), false);
    j["cell"] = FieldsJson(manifest::kCellFields, sprite.cells.at(0));
  } else {
    j["texture"] =
        FieldsJson(manifest::kTextureFields, sprite.texture, true, &sprite.cells.at(0).png);
  }
  std::string text = JoinNumberLists(j.dump(2));
  if (!sprite.palette.empty()) {
    // Last, sixteen colours a line, as an editor's palette shows them.
    text.erase(text.size() - 2);  // "\n}"
    text += ",\n  \"palette\": [";
    for (size_t i = 0; i < sprite.palette.size(); ++i)
      text += std::string(i % 16 ? " " : "\n    ") + "\"" + ColourText(sprite.palette[i]) + "\"" +
              (i + 1 < sprite.palette.size() ? "," : "");
    text += "\n  ]\n}";
  }
  return text + "\n";
}

// Needs the width and height of the loaded pictures, not their pixels, so it also works after Pack
// has freed those.
void ApplyDefaultShifts(Manifest& manifest) {
  SpritePictures& sprite = manifest.sprite;
  for (size_t f = 0; f < manifest.defaultShift.size() && f < sprite.frames.size(); ++f) {
    FrameFields& frame = sprite.frames[f];
    const host::IndexedImage& image = sprite.cells.at(frame.cell).image;
    // Centres the picture across and sets yShift to its full height, negated: 65 x 80 pixels give
    // xShift -32 and yShift -80. The two flags are independent, so a shift given in the manifest
    // stays.
    if (manifest.defaultShift[f][0]) frame.xShift = -(image.width / 2);
    if (manifest.defaultShift[f][1]) frame.yShift = -image.height;
  }
  if (sprite.kind == Kind::kBm && !sprite.cells.empty()) {
    // A negative value stands for "take the picture's size": a 64 x 128 texture gets idemX 64 and
    // idemY 128. Zero counts as given.
    if (sprite.texture.idemX < 0) sprite.texture.idemX = sprite.cells[0].image.width;
    if (sprite.texture.idemY < 0) sprite.texture.idemY = sprite.cells[0].image.height;
  }
}

std::vector<std::string> KeptShifts(const Manifest& manifest) {
  const SpritePictures& sprite = manifest.sprite;
  const bool wax = sprite.kind == Kind::kWax;
  std::vector<std::string> kept;
  for (size_t f = 0; f < manifest.defaultShift.size() && f < sprite.frames.size(); ++f) {
    const FrameFields& frame = sprite.frames[f];
    const CellPicture& cell = sprite.cells.at(static_cast<size_t>(frame.cell));
    const host::IndexedImage& image = cell.image;
    if (!cell.writtenWidth || !cell.writtenHeight ||
        (image.width == *cell.writtenWidth && image.height == *cell.writtenHeight))
      continue;
    std::vector<std::string> given;
    if (!manifest.defaultShift[f][0]) given.push_back("xShift " + std::to_string(frame.xShift));
    if (!manifest.defaultShift[f][1]) given.push_back("yShift " + std::to_string(frame.yShift));
    if (given.empty()) continue;
    const std::string both = given.size() == 2 ? given[0] + " and " + given[1] : given[0];
    kept.push_back((wax ? "frames[" + std::to_string(f) + "]" : std::string("frame")) + ": " +
                   both + (given.size() == 2 ? " were" : " was") + " kept, but " +
                   (wax ? "cells[" + std::to_string(frame.cell) + "]" : std::string("cell")) +
                   " (" + cell.png + ") is now " + std::to_string(image.width) + " x " +
                   std::to_string(image.height) + " pixels, not " +
                   std::to_string(*cell.writtenWidth) + " x " +
                   std::to_string(*cell.writtenHeight) + "; leave " +
                   (given.size() == 2 ? "them" : "it") + " out to have " +
                   (given.size() == 2 ? "them" : "it") + " set from its size");
  }
  return kept;
}

}  // namespace pictures
