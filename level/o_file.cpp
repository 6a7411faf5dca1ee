#include "level/o_file.h"

#include <optional>

namespace level {
namespace {

// The fields of a CLASS line after the class, in the order written.
struct ObjectField {
  std::string_view key;
  int32_t LevelObject::*whole;  // DATA and DIFF
  double LevelObject::*decimal;
};
constexpr ObjectField kObjectFields[] = {
    {"DATA", &LevelObject::data, nullptr}, {"X", nullptr, &LevelObject::x},
    {"Y", nullptr, &LevelObject::y},       {"Z", nullptr, &LevelObject::z},
    {"PCH", nullptr, &LevelObject::pitch}, {"YAW", nullptr, &LevelObject::yaw},
    {"ROL", nullptr, &LevelObject::roll},  {"DIFF", &LevelObject::diff, nullptr},
};

// The width the class takes on a CLASS line ("SPIRIT  DATA:"), and that of a key of a
// SEQ block ("EYE:   TRUE").
constexpr size_t kClassWidth = 8;
constexpr size_t kSeqKeyWidth = 7;

constexpr BlockKeywords kSeqBlock = {"SEQ", "SEQEND", "object", "CLASS line"};

class ObjectReader {
 public:
  explicit ObjectReader(std::string_view text) : in_(text, kObjectSyntax, file_.faults) {}

  ObjectFile Read() {
    if (!ReadMagic(in_, "O", "1.1")) return std::move(file_);
    seq_.ReadLines(
        in_, [this] { ReadLine(); }, [this] { ReadSeqLine(); });
    for (size_t t = 0; t < kObjectTables.size(); ++t)
      CheckCount(file_.faults, file_.tables[t].line, kObjectTables[t].count, tableCounts_[t],
                 file_.tables[t].files.size(), "file");
    CheckRecordCount(in_, file_.objectsLine, "OBJECTS", objectsCount_, file_.objects.size(),
                     file_.objects.empty() ? 0 : file_.objects[0].line, "object");
    return std::move(file_);
  }

 private:
  bool Is(std::string_view keyword) const { return SameKeyword(in_.Word(0), keyword); }

  void ReadLine() {
    if (Is("LEVELNAME")) {
      if (FirstOnce(in_, file_.levelNameLine, "LEVELNAME"))
        file_.levelName = in_.OneWord("LEVELNAME");
      return;
    }
    for (size_t t = 0; t < kObjectTables.size(); ++t) {
      if (Is(kObjectTables[t].count)) {
        if (FirstOnce(in_, file_.tables[t].line, kObjectTables[t].count))
          tableCounts_[t] = in_.Count(1, kObjectTables[t].count);
        table_ = t;
        return;
      }
      if (Is(kObjectTables[t].entry)) {
        ReadEntry(t);
        return;
      }
    }
    table_.reset();
    if (Is("OBJECTS")) {
      if (FirstOnce(in_, file_.objectsLine, "OBJECTS")) objectsCount_ = in_.Count(1, "OBJECTS");
    } else if (Is("CLASS")) {
      ReadClassLine();
    } else if (Is("SEQ")) {
      if (file_.objects.empty()) orphan_ = LevelObject();
      LevelObject* o = file_.objects.empty() ? nullptr : &file_.objects.back();
      seq_.Open(in_, o ? &o->seqLine : nullptr, o ? o->line : 0);
    } else if (Is("SEQEND") || Is("LOGIC") || Is("TYPE") || Is("EYE")) {
      seq_.Outside(in_);
    } else {
      in_.Fault(kCheckParse,
                "expected a keyword of the objects file, found " + Quoted(in_.Word(0)));
      file_.others.push_back({std::string(in_.Word(0)), in_.Rest(1), in_.Line()});
    }
  }

  void ReadEntry(size_t t) {
    const ObjectTableKeywords& k = kObjectTables[t];
    if (table_ != t)
      in_.Fault(kCheckParse,
                std::string(k.entry) + ": outside the " + std::string(k.count) + " table" +
                    (file_.tables[t].line ? " (on " + LineText(file_.tables[t].line) + ")"
                                          : std::string(", which the file lacks")));
    const std::string name(in_.OneWord(std::string(k.entry) + ":"));
    if (name.empty()) return;
    file_.tables[t].files.push_back({name, in_.Line()});
  }

  void ReadClassLine() {
    if (seq_.IsOpen()) seq_.CloseWithout(in_);
    LevelObject& o = file_.objects.emplace_back();
    o.line = in_.Line();
    if (in_.Words().size() < 2) {
      in_.Fault(kCheckParse, "expected a class after CLASS:, found nothing");
      return;
    }
    o.className = KeywordUpper(in_.Word(1));
    std::array<bool, std::size(kObjectFields)> given{};
    for (size_t i = 2; i < in_.Words().size(); i += 2) {
      const ObjectField* field = nullptr;
      for (const ObjectField& f : kObjectFields)
        if (SameKeyword(in_.Word(i), f.key)) field = &f;
      if (field == nullptr) {
        std::string keys;
        for (const ObjectField& f : kObjectFields)
          keys += (keys.empty() ? "" : ", ") + std::string(f.key) + ":";
        in_.Fault(kCheckParse,
                  "expected a field of an object (" + keys + "), found " + Quoted(in_.Word(i)));
        continue;
      }
      given[static_cast<size_t>(field - kObjectFields)] = true;
      const std::string key = std::string(field->key) + ":";
      if (field->whole != nullptr) {
        if (auto v = in_.Integer(i + 1, key)) o.*(field->whole) = *v;
      } else if (auto v = in_.Decimal(i + 1, key)) {
        o.*(field->decimal) = *v;
      }
    }
    std::string missing;
    for (size_t f = 0; f < given.size(); ++f)
      if (!given[f])
        missing += (missing.empty() ? "" : ", ") + std::string(kObjectFields[f].key) + ":";
    if (!missing.empty())
      in_.Fault(kCheckParse, "a CLASS line holds every field of its object; missing " + missing);
  }

  LevelObject& SeqObject() { return file_.objects.empty() ? orphan_ : file_.objects.back(); }

  void ReadSeqLine() {
    LevelObject& o = SeqObject();
    if (Is("SEQEND")) {
      seq_.Close();
    } else if (Is("CLASS")) {
      ReadClassLine();
    } else if (Is("LOGIC") || Is("TYPE")) {
      if (in_.Words().size() < 2)
        in_.Fault(kCheckParse, "expected a logic after " + std::string(in_.Word(0)) + ":");
      else
        o.logics.push_back({KeywordUpper(in_.Rest(1)), in_.Line()});
    } else if (Is("EYE")) {
      const std::string_view v = in_.Word(1);
      if (in_.Words().size() != 2 || !(SameKeyword(v, "TRUE") || SameKeyword(v, "FALSE")))
        in_.Fault(kCheckParse, "expected TRUE or FALSE after EYE:, found " +
                                   (in_.Words().size() < 2 ? "nothing" : Quoted(in_.Rest(1))));
      else
        o.eye = SameKeyword(v, "TRUE");
      o.eyeLine = in_.Line();
    } else if (Is("SEQ")) {
      seq_.OpenInside(in_);
    } else {
      o.values.push_back({std::string(in_.Word(0)), in_.Rest(1), in_.Line()});
    }
  }

  ObjectFile file_;
  TextReader in_;
  std::array<std::optional<int32_t>, 4> tableCounts_;
  std::optional<int32_t> objectsCount_;
  std::optional<size_t> table_;  // the table whose entries may follow
  TextBlock seq_{kSeqBlock};
  LevelObject orphan_;  // takes a SEQ block that no object owns
};

}  // namespace

ObjectFile ReadObjectFile(std::string_view text) {
  return ObjectReader(text).Read();
}

std::string WriteObjectFile(const ObjectFile& file) {
  const TextSyntax s = kObjectSyntax;
  std::string out;
  AppendLine(out, "O 1.1");
  if (!file.levelName.empty())
    AppendLine(out, "LEVELNAME " + RequireWord(file.levelName, s, "LEVELNAME"));
  for (const TextValue& v : file.others)
    AppendLine(out, RequireWord(v.key, s, "a key") +
                        (v.value.empty() ? "" : " " + RequireValue(v.value, s, v.key)));
  for (size_t t = 0; t < kObjectTables.size(); ++t) {
    const ObjectTableKeywords& k = kObjectTables[t];
    AppendLine(out, std::string(k.count) + " " + std::to_string(file.tables[t].files.size()));
    for (const ObjectTableEntry& e : file.tables[t].files)
      AppendLine(out, " " + std::string(k.entry) + ": " + RequireWord(e.name, s, k.entry));
  }
  AppendLine(out, "OBJECTS " + std::to_string(file.objects.size()));
  for (const LevelObject& o : file.objects) {
    std::string line = "CLASS: " + Padded(RequireWord(o.className, s, "CLASS"), kClassWidth);
    for (const ObjectField& f : kObjectFields) {
      if (&f != kObjectFields) line += ' ';
      line += std::string(f.key) + ": " +
              (f.whole ? std::to_string(o.*(f.whole)) : FormatDecimal(o.*(f.decimal), 2));
    }
    AppendLine(out, line);
    if (o.logics.empty() && !o.eye && o.values.empty()) continue;
    AppendLine(out, " SEQ");
    auto key = [&](std::string_view k, const std::string& value) {
      const std::string head = "  " + std::string(k) + ":";
      AppendLine(out, value.empty() ? head : Padded(head, kSeqKeyWidth + 2) + value);
    };
    for (const ObjectLogic& l : o.logics) key("LOGIC", RequireValue(l.value, s, "LOGIC"));
    if (o.eye) key("EYE", "TRUE");
    for (const TextValue& v : o.values)
      key(RequireWord(v.key, s, "a key"),
          v.value.empty() ? v.value : RequireValue(v.value, s, v.key));
    AppendLine(out, " SEQEND");
  }
  return out;
}

}  // namespace level
