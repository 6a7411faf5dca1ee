/*
 * Writes a sprite or texture description as JSON, and fills in the values a manifest left to be
 * derived from the pictures. WriteManifest builds a tree whose shape depends on the kind, using an
 * ordered JSON type so that keys appear as they were inserted, then tidies the printed text.
 * ApplyDefaultShifts belongs to packing and has to wait until the pictures' sizes are known.
 */
#include "pictures/manifest.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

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

// The cell index is left out for an FME, whose single cell needs no number.
Json FrameJson(const FrameFields& f, bool withCell) {
  Json j;
  j["xShift"] = f.xShift;
  j["yShift"] = f.yShift;
  j["flip"] = f.flip;
  if (withCell) j["cell"] = f.cell;
  j["unitwidth"] = f.unitwidth;
  j["unitheight"] = f.unitheight;
  j["pad3"] = f.pad3;
  j["pad4"] = f.pad4;
  return j;
}

Json CellJson(const CellPicture& c) {
  Json j;
  j["png"] = c.png;
  j["compressed"] = c.compressed;
  j["aOffsets"] = c.aOffsets;
  j["pad1"] = c.pad1;
  return j;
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
    const HeaderFields& h = sprite.header;
    Json header;
    header["version"] = h.version;
    // The three counts are optional, and a key is written when its value is set.
    if (h.nSeqs) header["nSeqs"] = *h.nSeqs;
    if (h.nFrames) header["nFrames"] = *h.nFrames;
    if (h.nCells) header["nCells"] = *h.nCells;
    header["xScale"] = h.xScale;
    header["yScale"] = h.yScale;
    header["extraLight"] = h.extraLight;
    header["pad4"] = h.pad4;
    header["apWax"] = SlotList(h.apWax);
    j["header"] = header;
    Json actions = Json::array();
    for (const ActionFields& a : sprite.actions) {
      Json w;
      w["worldWidth"] = a.worldWidth;
      w["worldHeight"] = a.worldHeight;
      w["frameRate"] = a.frameRate;
      w["nFrames"] = a.nFrames;
      w["pad2"] = a.pad2;
      w["pad3"] = a.pad3;
      w["pad4"] = a.pad4;
      w["apSeq"] = SlotList(a.apSeq);
      actions.push_back(w);
    }
    j["actions"] = actions;
    Json sequences = Json::array();
    for (const SeqFields& s : sprite.sequences) {
      Json q;
      q["pad1"] = s.pad1;
      q["pad2"] = s.pad2;
      q["pad3"] = s.pad3;
      q["pad4"] = s.pad4;
      q["apFrame"] = SlotList(s.apFrame);
      sequences.push_back(q);
    }
    j["sequences"] = sequences;
    Json frames = Json::array();
    for (const FrameFields& f : sprite.frames) frames.push_back(FrameJson(f, true));
    j["frames"] = frames;
    Json cells = Json::array();
    for (const CellPicture& c : sprite.cells) cells.push_back(CellJson(c));
    j["cells"] = cells;
  } else if (sprite.kind == Kind::kFme) {
    // An FME must have a frame and a cell: at(0) throws if either is lacking.
    j["frame"] = FrameJson(sprite.frames.at(0), false);
    j["cell"] = CellJson(sprite.cells.at(0));
  } else {
    Json t;
    t["png"] = sprite.cells.at(0).png;
    t["idemX"] = sprite.texture.idemX;
    t["idemY"] = sprite.texture.idemY;
    t["transparent"] = sprite.texture.transparent;
    t["dataSize"] = sprite.texture.dataSize;
    j["texture"] = t;
  }
  return JoinNumberLists(j.dump(2)) + "\n";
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

}  // namespace pictures
