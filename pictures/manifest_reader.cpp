// Reading manifest.json in one pass over the JSON parser's events: no document tree is
// built, since a sprite's description holds thousands of values and a tree of them
// costs more than all the rest of reading it. The events fill a plain form of the
// description, each record's fields as they were given, by their place in the
// record's list of keys. The checks then run over that form record by record, in the
// order of the file's layout, so that the problem named first does not depend on the
// order in which the keys come.
#include <algorithm>
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "pictures/manifest.h"
#include "pictures/manifest_fields.h"
#include "pictures/picture_colours.h"

namespace pictures {
namespace {

// One value as it was given: a number, a string, true or false, null, or only the
// kind of a container (the entries of a slot list are kept by its record). Sixteen
// bytes: the texts are kept apart, for there are few of them among thousands of numbers.
struct Given {
  enum class Type : uint8_t { kAbsent, kNull, kBool, kInteger, kHuge, kFloat, kString, kObject, kList };
  Type type = Type::kAbsent;
  bool boolean = false;
  // kInteger: the number; kString and kHuge: the place in GivenDescription::texts of
  // the string, or of the digits of a whole number above INT64_MAX.
  int64_t integer = 0;
};

constexpr size_t kMostKeys = 10;  // of any record

// The keys of each record, in record order, and the place of its slot list.
struct Schema {
  std::array<std::string_view, kMostKeys> keys{};
  size_t count = 0;
  int slots = -1;  // -1 for none
  int Find(std::string_view key) const {
    for (size_t i = 0; i < count; ++i)
      if (keys[i] == key) return static_cast<int>(i);
    return -1;
  }
};

template <typename Record, size_t N>
constexpr Schema SchemaOf(const manifest::Field<Record> (&fields)[N]) {
  static_assert(N <= kMostKeys);
  Schema schema;
  schema.count = N;
  for (size_t i = 0; i < N; ++i) {
    schema.keys[i] = fields[i].key;
    if (fields[i].value == manifest::Value::kSlots) schema.slots = static_cast<int>(i);
  }
  return schema;
}

enum TopKey {
  kKind, kHeader, kActions, kSequences, kFrames, kCells, kFrame, kCell, kTexture, kPalette
};
// The palette is kept as the top's slot list.
constexpr Schema kTop{{"kind", "header", "actions", "sequences", "frames", "cells", "frame", "cell",
                       "texture", "palette"},
                      10,
                      kPalette};
constexpr Schema kHeaderSchema = SchemaOf(manifest::kHeaderFields);
constexpr Schema kActionSchema = SchemaOf(manifest::kActionFields);
constexpr Schema kSeqSchema = SchemaOf(manifest::kSeqFields);
constexpr Schema kFrameSchema = SchemaOf(manifest::kFrameFields);
constexpr Schema kCellSchema = SchemaOf(manifest::kCellFields);
constexpr Schema kTextureSchema = SchemaOf(manifest::kTextureFields);

// An object as it was given: its fields by their place in the schema, which of them
// came in which order, and the first key the schema does not know.
struct GivenRecord {
  Given::Type type = Given::Type::kAbsent;  // kObject for an object
  const Schema* schema = nullptr;
  std::array<Given, kMostKeys> fields;
  std::array<int8_t, kMostKeys> order{};  // places of the known keys, in the order they came
  uint8_t known = 0;
  std::string unknown;  // the first unknown key, after `unknownAfter` known keys
  int unknownAfter = -1;
  std::vector<Given> slots;  // the entries of the slot list, when it is a list

  GivenRecord() = default;
  GivenRecord(Given::Type t, const Schema* s) : type(t), schema(s) {}
  const Given& operator[](int i) const { return fields[static_cast<size_t>(i)]; }
  bool Has(int i) const { return fields[static_cast<size_t>(i)].type != Given::Type::kAbsent; }

  // The place of key, noted in the order of keys; -1 for an unknown key.
  int NoteKey(std::string_view key) {
    const int place = schema->Find(key);
    if (place < 0) {
      if (unknownAfter < 0) unknown = key, unknownAfter = known;
    } else if (std::find(order.begin(), order.begin() + known, place) == order.begin() + known) {
      order[known++] = static_cast<int8_t>(place);
    }
    return place;
  }
};

struct GivenDescription {
  Given::Type type = Given::Type::kAbsent;  // of the whole document
  GivenRecord top{Given::Type::kAbsent, &kTop};
  GivenRecord header{Given::Type::kAbsent, &kHeaderSchema}, frame{Given::Type::kAbsent, &kFrameSchema},
      cell{Given::Type::kAbsent, &kCellSchema}, texture{Given::Type::kAbsent, &kTextureSchema};
  std::vector<GivenRecord> actions, sequences, frames, cells;
  std::vector<std::string> texts;
  std::string parseError;
};

// The parser's events into a GivenDescription.
class Collector {
 public:
  explicit Collector(GivenDescription& d) : d_(d) {}

  bool null() { return Scalar(Of(Given::Type::kNull)); }
  bool boolean(bool v) {
    Given g;
    g.type = Given::Type::kBool;
    g.boolean = v;
    return Scalar(std::move(g));
  }
  bool number_integer(int64_t v) {
    Given g;
    g.type = Given::Type::kInteger;
    g.integer = v;
    return Scalar(std::move(g));
  }
  bool number_unsigned(uint64_t v) {
    Given g;
    if (v <= static_cast<uint64_t>(INT64_MAX)) {
      g.type = Given::Type::kInteger;
      g.integer = static_cast<int64_t>(v);
    } else {
      g.type = Given::Type::kHuge;
      g.integer = Text(std::to_string(v));
    }
    return Scalar(std::move(g));
  }
  bool number_float(double, const std::string&) { return Scalar(Of(Given::Type::kFloat)); }
  bool string(std::string& v) {
    Given g;
    g.type = Given::Type::kString;
    g.integer = Text(std::move(v));
    return Scalar(std::move(g));
  }
  bool binary(nlohmann::json::binary_t&) { return Scalar(Of(Given::Type::kString)); }

  bool start_object(size_t) {
    if (skip_ > 0) return ++skip_, true;
    if (levels_.empty()) {
      d_.type = Given::Type::kObject;
      d_.top.type = Given::Type::kObject;
      levels_.push_back({Level::kRecord, &d_.top});
      return true;
    }
    Level& at = levels_.back();
    if (at.kind == Level::kRecords) {
      at.records->emplace_back(Given::Type::kObject, at.schema);
      levels_.push_back({Level::kRecord, &at.records->back()});
      return true;
    }
    if (at.kind == Level::kRecord && at.record == &d_.top) {
      if (GivenRecord* record = TopRecord(at.pending)) {
        d_.top.fields[static_cast<size_t>(at.pending)] = Of(Given::Type::kObject);
        *record = GivenRecord(Given::Type::kObject, record->schema);
        levels_.push_back({Level::kRecord, record});
        return true;
      }
    }
    Scalar(Of(Given::Type::kObject));
    ++skip_;
    return true;
  }

  bool start_array(size_t) {
    if (skip_ > 0) return ++skip_, true;
    if (levels_.empty()) {
      d_.type = Given::Type::kList;
      ++skip_;
      return true;
    }
    Level& at = levels_.back();
    if (at.kind == Level::kRecord && at.pending >= 0) {
      if (at.record == &d_.top && at.pending >= kActions && at.pending <= kCells) {
        static constexpr const Schema* kSchemas[] = {&kActionSchema, &kSeqSchema, &kFrameSchema,
                                                     &kCellSchema};
        std::vector<GivenRecord>* lists[] = {&d_.actions, &d_.sequences, &d_.frames, &d_.cells};
        const size_t which = static_cast<size_t>(at.pending - kActions);
        d_.top.fields[static_cast<size_t>(at.pending)] = Of(Given::Type::kList);
        lists[which]->clear();
        Level list{Level::kRecords, nullptr};
        list.records = lists[which];
        list.schema = kSchemas[which];
        levels_.push_back(list);
        return true;
      }
      if (at.pending == at.record->schema->slots) {
        at.record->fields[static_cast<size_t>(at.pending)] = Of(Given::Type::kList);
        at.record->slots.clear();
        levels_.push_back({Level::kSlots, at.record});
        return true;
      }
    }
    Scalar(Of(Given::Type::kList));
    ++skip_;
    return true;
  }

  bool end_object() { return End(); }
  bool end_array() { return End(); }

  bool key(std::string& k) {
    if (skip_ > 0) return true;
    Level& at = levels_.back();
    at.pending = at.record->NoteKey(k);
    return true;
  }

  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& e) {
    // e.what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ...".
    const std::string what = e.what();
    const size_t at = what.find("] ");
    d_.parseError = at == std::string::npos ? what : what.substr(at + 2);
    return false;
  }

 private:
  struct Level {
    enum Kind { kRecord, kRecords, kSlots } kind;
    GivenRecord* record;  // kRecord; kSlots: the record of the slot list
    std::vector<GivenRecord>* records = nullptr;
    const Schema* schema = nullptr;  // of the records of a list
    int pending = -1;  // the place of the key just read; -1 for an unknown key
  };

  // The record a key of the top object names, if it names one.
  GivenRecord* TopRecord(int place) {
    switch (place) {
      case kHeader:
        return &d_.header;
      case kFrame:
        return &d_.frame;
      case kCell:
        return &d_.cell;
      case kTexture:
        return &d_.texture;
      default:
        return nullptr;
    }
  }

  int64_t Text(std::string text) {
    d_.texts.push_back(std::move(text));
    return static_cast<int64_t>(d_.texts.size() - 1);
  }

  static Given Of(Given::Type type) {
    Given g;
    g.type = type;
    return g;
  }

  // A value where the current level takes one: a field, an entry of a list of records
  // (which is then no record) or a slot; the whole document when it is not an object.
  bool Scalar(Given g) {
    if (skip_ > 0) return true;
    if (levels_.empty()) {
      d_.type = g.type;
      return true;
    }
    Level& at = levels_.back();
    switch (at.kind) {
      case Level::kRecord:
        if (at.pending < 0) break;
        // A record's key given again with another kind of value: the last value counts.
        if (at.record == &d_.top)
          if (GivenRecord* record = TopRecord(at.pending)) record->type = g.type;
        at.record->fields[static_cast<size_t>(at.pending)] = std::move(g);
        break;
      case Level::kRecords:
        at.records->emplace_back(g.type, at.schema);
        break;
      case Level::kSlots:
        at.record->slots.push_back(std::move(g));
        break;
    }
    return true;
  }

  bool End() {
    if (skip_ > 0)
      --skip_;
    else
      levels_.pop_back();
    return true;
  }

  GivenDescription& d_;
  std::vector<Level> levels_;
  int skip_ = 0;  // depth inside a value that is not kept
};

// The checks, with the JSON path of every value for the messages.
class Reader {
 public:
  Reader(std::string name, const std::vector<std::string>& texts)
      : name_(std::move(name)), texts_(texts) {}

  const std::string& Text(const Given& value) const {
    return texts_[static_cast<size_t>(value.integer)];
  }

  // The path of a value below parent, parent.key or parent[index], made only for a
  // message: a description has thousands of values, and nearly always no fault.
  struct At {
    const std::string& parent;
    std::string_view key{};
    size_t index = 0;
    std::string Text() const { return !key.empty() ? Join(parent, key) : Item(parent, index); }
  };

  [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
    throw BadInput(name_ + ": " + (path.empty() ? "" : path + ": ") + problem);
  }
  [[noreturn]] void Fail(const At& at, const std::string& problem) const {
    Fail(at.Text(), problem);
  }

  // An object whose keys are all among the places allowed (none means all).
  const GivenRecord& Object(const GivenRecord& record, const std::string& path,
                            std::initializer_list<int> allowed = {}) const {
    return Object(record, path, [&](int place) {
      return allowed.size() == 0 || std::find(allowed.begin(), allowed.end(), place) != allowed.end();
    });
  }
  // An object without the key at the place refused.
  const GivenRecord& ObjectWithout(const GivenRecord& record, const std::string& path,
                                   int refused) const {
    return Object(record, path, [&](int place) { return place != refused; });
  }

  template <typename Allowed>
  const GivenRecord& Object(const GivenRecord& record, const std::string& path,
                            const Allowed& ok) const {
    if (record.type != Given::Type::kObject) Fail(path, "must be an object");
    for (int k = 0; k <= record.known; ++k) {
      if (k == record.unknownAfter) Fail(Join(path, record.unknown), "unknown field");
      if (k < record.known && !ok(record.order[static_cast<size_t>(k)]))
        Fail(Join(path, record.schema->keys[static_cast<size_t>(record.order[static_cast<size_t>(k)])]),
             "unknown field");
    }
    return record;
  }

  static std::string_view Key(const GivenRecord& record, int place) {
    return record.schema->keys[static_cast<size_t>(place)];
  }

  void Member(const GivenRecord& record, const std::string& path, int place) const {
    if (!record.Has(place)) Fail(Join(path, Key(record, place)), "missing field");
  }

  int64_t Integer(const Given& value, const At& path, int64_t min, int64_t max) const {
    if (value.type == Given::Type::kHuge)
      Fail(path, "out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
    if (value.type != Given::Type::kInteger) Fail(path, "must be a whole number");
    const int64_t v = value.integer;
    if (v < min || v > max)
      Fail(path, std::to_string(v) + " is out of range (" + std::to_string(min) + " to " +
                     std::to_string(max) + ")");
    return v;
  }

  // A 32-bit field; without fallback it must be present.
  int32_t Long(const GivenRecord& record, const std::string& path, int place,
               std::optional<int32_t> fallback = std::nullopt) const {
    if (!record.Has(place)) {
      if (!fallback) Fail(Join(path, Key(record, place)), "missing field");
      return *fallback;
    }
    return static_cast<int32_t>(
        Integer(record[place], At{path, Key(record, place)}, INT32_MIN, INT32_MAX));
  }

  std::optional<int32_t> OptionalLong(const GivenRecord& record, const std::string& path,
                                      int place) const {
    if (!record.Has(place)) return std::nullopt;
    return Long(record, path, place);
  }

  int32_t Index(const Given& value, const At& path, size_t count, const char* what) const {
    const bool whole = value.type == Given::Type::kInteger || value.type == Given::Type::kHuge;
    if (!whole) Fail(path, "must be the index of a " + std::string(what));
    if (value.type == Given::Type::kHuge || value.integer < 0 ||
        static_cast<uint64_t>(value.integer) >= count)
      Fail(path, "refers to " + std::string(what) + " " +
                     (value.type == Given::Type::kHuge ? Text(value) : std::to_string(value.integer)) +
                     ", but there " +
                     (count == 1 ? "is 1 " : "are " + std::to_string(count) + " ") + what +
                     (count == 1 ? "" : "s") + " (numbered from 0)");
    return static_cast<int32_t>(value.integer);
  }

  Slots SlotsOf(const GivenRecord& record, const std::string& path, int place, size_t count,
                const char* what) const {
    Member(record, path, place);
    const Given& list = record[place];
    const std::string at = Join(path, Key(record, place));
    if (list.type != Given::Type::kList) Fail(at, "must be a list");
    const std::vector<Given>& given = record.slots;
    if (given.size() > static_cast<size_t>(sprite::kSlots))
      Fail(at, "holds " + std::to_string(given.size()) + " slots, more than 32");
    Slots slots = EmptySlots();
    for (size_t s = 0; s < given.size(); ++s)
      if (given[s].type != Given::Type::kNull) slots[s] = Index(given[s], At{at, {}, s}, count, what);
    return slots;
  }

  bool Bool(const GivenRecord& record, const std::string& path, int place, bool fallback) const {
    if (!record.Has(place)) return fallback;
    if (record[place].type != Given::Type::kBool)
      Fail(Join(path, Key(record, place)), "must be true or false");
    return record[place].boolean;
  }

  std::string PictureName(const GivenRecord& record, const std::string& path, int place) const {
    Member(record, path, place);
    const Given& value = record[place];
    const std::string at = Join(path, Key(record, place));
    if (value.type != Given::Type::kString) Fail(at, "must be a file name");
    const std::string& png = Text(value);
    if (png.empty() || png == "." || png == ".." || png.find_first_of("/\\") != std::string::npos ||
        png.find('\0') != std::string::npos)
      Fail(at, "\"" + png + "\" must be the name of a file in the directory");
    return png;
  }

  // A list of records at the top.
  void List(const GivenRecord& top, int place) const {
    Member(top, "", place);
    if (top[place].type != Given::Type::kList) Fail(std::string(Key(top, place)), "must be a list");
  }

  static std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
  }
  static std::string Item(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
  }

 private:
  std::string name_;
  const std::vector<std::string>& texts_;
};

// A record's fields as its table gives them, in record order; the indices of its slot
// list or its cell link are checked against the `targets` entries they may name.
// Without `linked`, the record has no cell link (an FME's frame).
template <typename Record, size_t N>
void ReadFields(const Reader& r, const GivenRecord& j, const std::string& path,
                const manifest::Field<Record> (&fields)[N], Record& out, size_t targets,
                bool linked = true) {
  using manifest::Value;
  for (size_t i = 0; i < N; ++i) {
    const manifest::Field<Record>& f = fields[i];
    const int place = static_cast<int>(i);
    switch (f.value) {
      case Value::kLong:
        f.number(out) = r.Long(j, path, place, f.fallback);
        break;
      case Value::kCount:
        f.count(out) = r.OptionalLong(j, path, place);
        break;
      case Value::kRange:
        f.number(out) = !j.Has(place) ? *f.fallback
                                      : static_cast<int32_t>(r.Integer(
                                            j[place], Reader::At{path, f.key}, f.min, f.max));
        break;
      case Value::kIndex:
        if (!linked) break;
        r.Member(j, path, place);
        f.number(out) = r.Index(j[place], Reader::At{path, f.key}, targets, "cell");
        break;
      case Value::kSlots:
        f.slots(out) = r.SlotsOf(j, path, place, targets, f.target);
        break;
      case Value::kPicture:
        if (f.text) f.text(out) = r.PictureName(j, path, place);
        break;
      case Value::kFlag:
        f.flag(out) = r.Bool(j, path, place, *f.fallback != 0);
        break;
    }
  }
}

FrameFields ReadFrame(const Reader& r, const GivenRecord& j, const std::string& path,
                      bool withCell, size_t cells, std::array<bool, 2>& defaultShift) {
  if (withCell)
    r.Object(j, path);
  else
    r.ObjectWithout(j, path, kFrameSchema.Find("cell"));
  FrameFields f;
  defaultShift = {!j.Has(manifest::kXShift), !j.Has(manifest::kYShift)};
  ReadFields(r, j, path, manifest::kFrameFields, f, cells, withCell);
  return f;
}

CellPicture ReadCell(const Reader& r, const GivenRecord& j, const std::string& path) {
  r.Object(j, path);
  CellPicture c;
  ReadFields(r, j, path, manifest::kCellFields, c, 0);
  return c;
}

void ReadWax(const Reader& r, const GivenDescription& d, Manifest& m) {
  SpritePictures& sprite = m.sprite;
  sprite.kind = Kind::kWax;
  r.Object(d.top, "", {kKind, kHeader, kActions, kSequences, kFrames, kCells, kPalette});
  for (int list : {kActions, kSequences, kFrames, kCells}) r.List(d.top, list);
  r.Member(d.top, "", kHeader);
  ReadFields(r, r.Object(d.header, "header"), "header", manifest::kHeaderFields, sprite.header,
             d.actions.size());
  for (size_t i = 0; i < d.actions.size(); ++i) {
    const std::string path = Reader::Item("actions", i);
    ReadFields(r, r.Object(d.actions[i], path), path, manifest::kActionFields,
               sprite.actions.emplace_back(), d.sequences.size());
  }
  for (size_t i = 0; i < d.sequences.size(); ++i) {
    const std::string path = Reader::Item("sequences", i);
    ReadFields(r, r.Object(d.sequences[i], path), path, manifest::kSeqFields,
               sprite.sequences.emplace_back(), d.frames.size());
  }
  m.defaultShift.resize(d.frames.size());
  for (size_t i = 0; i < d.frames.size(); ++i)
    sprite.frames.push_back(ReadFrame(r, d.frames[i], Reader::Item("frames", i), true,
                                      d.cells.size(), m.defaultShift[i]));
  for (size_t i = 0; i < d.cells.size(); ++i)
    sprite.cells.push_back(ReadCell(r, d.cells[i], Reader::Item("cells", i)));
}

void ReadFme(const Reader& r, const GivenDescription& d, Manifest& m) {
  SpritePictures& sprite = m.sprite;
  sprite.kind = Kind::kFme;
  r.Object(d.top, "", {kKind, kFrame, kCell, kPalette});
  m.defaultShift.emplace_back();
  r.Member(d.top, "", kFrame);
  sprite.frames.push_back(ReadFrame(r, d.frame, "frame", false, 1, m.defaultShift.back()));
  r.Member(d.top, "", kCell);
  sprite.cells.push_back(ReadCell(r, d.cell, "cell"));
}

void ReadBm(const Reader& r, const GivenDescription& d, Manifest& m) {
  SpritePictures& sprite = m.sprite;
  sprite.kind = Kind::kBm;
  r.Object(d.top, "", {kKind, kTexture, kPalette});
  r.Member(d.top, "", kTexture);
  const std::string texture = "texture";
  const GivenRecord& t = r.Object(d.texture, texture);
  CellPicture picture;
  picture.png = r.PictureName(t, texture, kTextureSchema.Find("png"));
  picture.compressed = false;
  sprite.cells.push_back(picture);
  ReadFields(r, t, texture, manifest::kTextureFields, sprite.texture, 0);
}

// The recorded palette: 256 colours as "#rrggbb".
void ReadRecordedPalette(const Reader& r, const GivenDescription& d, SpritePictures& sprite) {
  if (!d.top.Has(kPalette)) return;
  constexpr size_t kEntries = 256;
  if (d.top[kPalette].type != Given::Type::kList || d.top.slots.size() != kEntries)
    r.Fail("palette", "must be a list of 256 colours");
  sprite.palette.resize(kEntries);
  for (size_t i = 0; i < kEntries; ++i) {
    const Given& entry = d.top.slots[i];
    if (entry.type != Given::Type::kString || !ParseColourText(r.Text(entry), sprite.palette[i]))
      r.Fail(Reader::Item("palette", i), "must be a colour written \"#rrggbb\"");
  }
}

}  // namespace

Manifest ReadManifest(std::string_view text, const std::string& name) {
  GivenDescription d;
  const Reader r(name, d.texts);
  Collector collector(d);
  if (!nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &collector))
    r.Fail("", "invalid JSON: " + d.parseError);
  Manifest m;
  if (d.type != Given::Type::kObject) r.Fail("", "must be a JSON object");
  r.Member(d.top, "", kKind);
  const Given& kind = d.top[kKind];
  const bool named = kind.type == Given::Type::kString;
  if (named && r.Text(kind) == "wax")
    ReadWax(r, d, m);
  else if (named && r.Text(kind) == "fme")
    ReadFme(r, d, m);
  else if (named && r.Text(kind) == "bm")
    ReadBm(r, d, m);
  else
    r.Fail("kind", "must be \"wax\", \"fme\" or \"bm\"");
  ReadRecordedPalette(r, d, m.sprite);
  return m;
}

}  // namespace pictures
