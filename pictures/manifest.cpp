#include "pictures/manifest.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

namespace pictures {
namespace {

using Json = nlohmann::ordered_json;

Json SlotList(const Slots& slots) {
  size_t used = slots.size();
  while (used > 0 && slots[used - 1] == kEmpty) --used;
  Json list = Json::array();
  for (size_t s = 0; s < used; ++s)
    list.push_back(slots[s] == kEmpty ? Json(nullptr) : Json(slots[s]));
  return list;
}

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

// Reading, with the JSON path of every value for the messages.
class Reader {
 public:
  explicit Reader(std::string name) : name_(std::move(name)) {}

  // The path of a value below parent, parent.key or parent[index], made only for a
  // message: a description has thousands of values, and nearly always no fault.
  struct At {
    const std::string& parent;
    const char* key = nullptr;
    size_t index = 0;
    std::string Text() const { return key ? Join(parent, key) : Item(parent, index); }
  };

  [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
    throw BadInput(name_ + ": " + (path.empty() ? "" : path + ": ") + problem);
  }
  [[noreturn]] void Fail(const At& at, const std::string& problem) const {
    Fail(at.Text(), problem);
  }

  // An object whose keys are all among known.
  const Json& Object(const Json& value, const std::string& path,
                     std::initializer_list<std::string_view> known) const {
    if (!value.is_object()) Fail(path, "must be an object");
    for (auto it = value.begin(); it != value.end(); ++it)
      if (std::find(known.begin(), known.end(), it.key()) == known.end())
        Fail(Join(path, it.key()), "unknown field");
    return value;
  }

  const Json& Member(const Json& object, const std::string& path, const char* key) const {
    auto it = object.find(key);
    if (it == object.end()) Fail(Join(path, key), "missing field");
    return *it;
  }

  const Json& Array(const Json& object, const std::string& path, const char* key) const {
    const Json& list = Member(object, path, key);
    if (!list.is_array()) Fail(Join(path, key), "must be a list");
    return list;
  }

  int64_t Integer(const Json& value, const At& path, int64_t min, int64_t max) const {
    if (!value.is_number_integer()) Fail(path, "must be a whole number");
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
      Fail(path, "out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
    const int64_t v = value.get<int64_t>();
    if (v < min || v > max)
      Fail(path, std::to_string(v) + " is out of range (" + std::to_string(min) + " to " +
                     std::to_string(max) + ")");
    return v;
  }

  // A 32-bit field; without fallback it must be present.
  int32_t Long(const Json& object, const std::string& path, const char* key,
               std::optional<int32_t> fallback = std::nullopt) const {
    auto it = object.find(key);
    if (it == object.end()) {
      if (!fallback) Fail(Join(path, key), "missing field");
      return *fallback;
    }
    return static_cast<int32_t>(Integer(*it, At{path, key}, INT32_MIN, INT32_MAX));
  }

  std::optional<int32_t> OptionalLong(const Json& object, const std::string& path,
                                      const char* key) const {
    if (object.find(key) == object.end()) return std::nullopt;
    return Long(object, path, key);
  }

  int32_t Index(const Json& value, const At& path, size_t count, const char* what) const {
    if (!value.is_number_integer()) Fail(path, "must be the index of a " + std::string(what));
    if (value.is_number_unsigned()
            ? value.get<uint64_t>() >= count
            : value.get<int64_t>() < 0 || static_cast<uint64_t>(value.get<int64_t>()) >= count)
      Fail(path, "refers to " + std::string(what) + " " + value.dump() + ", but there " +
                     (count == 1 ? "is 1 " : "are " + std::to_string(count) + " ") + what +
                     (count == 1 ? "" : "s") + " (numbered from 0)");
    return static_cast<int32_t>(value.get<int64_t>());
  }

  Slots SlotsOf(const Json& object, const std::string& path, const char* key, size_t count,
                const char* what) const {
    const Json& list = Array(object, path, key);
    const std::string at = Join(path, key);
    if (list.size() > static_cast<size_t>(sprite::kSlots))
      Fail(at, "holds " + std::to_string(list.size()) + " slots, more than 32");
    Slots slots = EmptySlots();
    for (size_t s = 0; s < list.size(); ++s)
      if (!list[s].is_null()) slots[s] = Index(list[s], At{at, nullptr, s}, count, what);
    return slots;
  }

  bool Bool(const Json& object, const std::string& path, const char* key, bool fallback) const {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) Fail(Join(path, key), "must be true or false");
    return it->get<bool>();
  }

  std::string PictureName(const Json& object, const std::string& path) const {
    const Json& value = Member(object, path, "png");
    const std::string at = Join(path, "png");
    if (!value.is_string()) Fail(at, "must be a file name");
    const std::string png = value.get<std::string>();
    if (png.empty() || png == "." || png == ".." || png.find_first_of("/\\") != std::string::npos ||
        png.find('\0') != std::string::npos)
      Fail(at, "\"" + png + "\" must be the name of a file in the directory");
    return png;
  }

  static std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
  }
  static std::string Item(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
  }

 private:
  std::string name_;
};

FrameFields ReadFrame(const Reader& r, const Json& j, const std::string& path, bool withCell,
                      size_t cells, std::array<bool, 2>& defaultShift) {
  if (withCell)
    r.Object(j, path,
             {"xShift", "yShift", "flip", "cell", "unitwidth", "unitheight", "pad3", "pad4"});
  else
    r.Object(j, path, {"xShift", "yShift", "flip", "unitwidth", "unitheight", "pad3", "pad4"});
  FrameFields f;
  defaultShift = {j.find("xShift") == j.end(), j.find("yShift") == j.end()};
  f.xShift = r.Long(j, path, "xShift", 0);
  f.yShift = r.Long(j, path, "yShift", 0);
  f.flip = r.Long(j, path, "flip", 0);
  f.cell =
      withCell ? r.Index(r.Member(j, path, "cell"), Reader::At{path, "cell"}, cells, "cell") : 0;
  f.unitwidth = r.Long(j, path, "unitwidth", 0);
  f.unitheight = r.Long(j, path, "unitheight", 0);
  f.pad3 = r.Long(j, path, "pad3", 0);
  f.pad4 = r.Long(j, path, "pad4", 0);
  return f;
}

CellPicture ReadCell(const Reader& r, const Json& j, const std::string& path) {
  r.Object(j, path, {"png", "compressed", "aOffsets", "pad1"});
  CellPicture c;
  c.png = r.PictureName(j, path);
  c.compressed = r.Bool(j, path, "compressed", true);
  c.aOffsets = r.Long(j, path, "aOffsets", 0);
  c.pad1 = r.Long(j, path, "pad1", 0);
  return c;
}

// nlohmann's pretty form puts every list entry on a line of its own; slot lists (of
// numbers and nulls only) read better on one line: "apSeq": [0, 0, 1, null].
std::string JoinNumberLists(const std::string& pretty) {
  std::string out;
  out.reserve(pretty.size());
  size_t i = 0;
  while (i < pretty.size()) {
    const char c = pretty[i];
    if (c == '"') {  // copy a string whole, escapes included
      size_t j = i + 1;
      while (j < pretty.size() && pretty[j] != '"') j += pretty[j] == '\\' ? 2 : 1;
      out.append(pretty, i, j + 1 - i);
      i = j + 1;
      continue;
    }
    if (c == '[') {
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

Manifest ReadManifest(const std::string& text, const std::string& name) {
  const Reader r(name);
  Json j;
  try {
    j = Json::parse(text);
  } catch (const Json::exception& e) {
    // e.what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ...".
    std::string what = e.what();
    const size_t at = what.find("] ");
    r.Fail("", "invalid JSON: " + (at == std::string::npos ? what : what.substr(at + 2)));
  }
  Manifest m;
  SpritePictures& sprite = m.sprite;
  if (!j.is_object()) r.Fail("", "must be a JSON object");
  const Json& kind = r.Member(j, "", "kind");
  if (kind == "wax") {
    sprite.kind = Kind::kWax;
    r.Object(j, "", {"kind", "header", "actions", "sequences", "frames", "cells"});
    const Json& actions = r.Array(j, "", "actions");
    const Json& sequences = r.Array(j, "", "sequences");
    const Json& frames = r.Array(j, "", "frames");
    const Json& cells = r.Array(j, "", "cells");
    const Json& h = r.Object(r.Member(j, "", "header"), "header",
                             {"version", "nSeqs", "nFrames", "nCells", "xScale", "yScale",
                              "extraLight", "pad4", "apWax"});
    HeaderFields& header = sprite.header;
    header.version = r.Long(h, "header", "version", kDefaultVersion);
    header.nSeqs = r.OptionalLong(h, "header", "nSeqs");
    header.nFrames = r.OptionalLong(h, "header", "nFrames");
    header.nCells = r.OptionalLong(h, "header", "nCells");
    header.xScale = r.Long(h, "header", "xScale");
    header.yScale = r.Long(h, "header", "yScale");
    header.extraLight = r.Long(h, "header", "extraLight", 0);
    header.pad4 = r.Long(h, "header", "pad4", 0);
    header.apWax = r.SlotsOf(h, "header", "apWax", actions.size(), "action");
    for (size_t i = 0; i < actions.size(); ++i) {
      const std::string path = Reader::Item("actions", i);
      const Json& a = r.Object(
          actions[i], path,
          {"worldWidth", "worldHeight", "frameRate", "nFrames", "pad2", "pad3", "pad4", "apSeq"});
      ActionFields w;
      w.worldWidth = r.Long(a, path, "worldWidth");
      w.worldHeight = r.Long(a, path, "worldHeight");
      w.frameRate = r.Long(a, path, "frameRate");
      w.nFrames = r.Long(a, path, "nFrames", 0);
      w.pad2 = r.Long(a, path, "pad2", 0);
      w.pad3 = r.Long(a, path, "pad3", 0);
      w.pad4 = r.Long(a, path, "pad4", 0);
      w.apSeq = r.SlotsOf(a, path, "apSeq", sequences.size(), "sequence");
      sprite.actions.push_back(w);
    }
    for (size_t i = 0; i < sequences.size(); ++i) {
      const std::string path = Reader::Item("sequences", i);
      const Json& s = r.Object(sequences[i], path, {"pad1", "pad2", "pad3", "pad4", "apFrame"});
      SeqFields q;
      q.pad1 = r.Long(s, path, "pad1", 0);
      q.pad2 = r.Long(s, path, "pad2", 0);
      q.pad3 = r.Long(s, path, "pad3", 0);
      q.pad4 = r.Long(s, path, "pad4", 0);
      q.apFrame = r.SlotsOf(s, path, "apFrame", frames.size(), "frame");
      sprite.sequences.push_back(q);
    }
    for (size_t i = 0; i < frames.size(); ++i) {
      m.defaultShift.emplace_back();
      sprite.frames.push_back(ReadFrame(r, frames[i], Reader::Item("frames", i), true, cells.size(),
                                        m.defaultShift.back()));
    }
    for (size_t i = 0; i < cells.size(); ++i)
      sprite.cells.push_back(ReadCell(r, cells[i], Reader::Item("cells", i)));
  } else if (kind == "fme") {
    sprite.kind = Kind::kFme;
    r.Object(j, "", {"kind", "frame", "cell"});
    m.defaultShift.emplace_back();
    sprite.frames.push_back(
        ReadFrame(r, r.Member(j, "", "frame"), "frame", false, 1, m.defaultShift.back()));
    sprite.cells.push_back(ReadCell(r, r.Member(j, "", "cell"), "cell"));
  } else if (kind == "bm") {
    sprite.kind = Kind::kBm;
    r.Object(j, "", {"kind", "texture"});
    const Json& t = r.Object(r.Member(j, "", "texture"), "texture",
                             {"png", "idemX", "idemY", "transparent", "dataSize"});
    CellPicture picture;
    picture.png = r.PictureName(t, "texture");
    picture.compressed = false;
    sprite.cells.push_back(picture);
    // idemX and idemY are left at -1 here and take the picture's size once it is loaded.
    const std::string texture = "texture";
    auto field = [&](const char* key, int32_t fallback, int64_t max) {
      auto it = t.find(key);
      return it == t.end() ? fallback
                           : static_cast<int32_t>(r.Integer(*it, Reader::At{texture, key}, 0, max));
    };
    sprite.texture.idemX = field("idemX", -1, 65535);
    sprite.texture.idemY = field("idemY", -1, 65535);
    sprite.texture.transparent = field("transparent", 0x36, 255);
    sprite.texture.dataSize = r.Long(t, "texture", "dataSize", 0);
  } else {
    r.Fail("kind", "must be \"wax\", \"fme\" or \"bm\"");
  }
  return m;
}

void ApplyDefaultShifts(Manifest& manifest) {
  SpritePictures& sprite = manifest.sprite;
  for (size_t f = 0; f < manifest.defaultShift.size() && f < sprite.frames.size(); ++f) {
    FrameFields& frame = sprite.frames[f];
    const host::IndexedImage& image = sprite.cells.at(frame.cell).image;
    if (manifest.defaultShift[f][0]) frame.xShift = -(image.width / 2);
    if (manifest.defaultShift[f][1]) frame.yShift = -image.height;
  }
  if (sprite.kind == Kind::kBm && !sprite.cells.empty()) {
    if (sprite.texture.idemX < 0) sprite.texture.idemX = sprite.cells[0].image.width;
    if (sprite.texture.idemY < 0) sprite.texture.idemY = sprite.cells[0].image.height;
  }
}

}  // namespace pictures
