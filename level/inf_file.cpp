#include "level/inf_file.h"

#include <algorithm>

namespace level {
namespace {

struct StopActionName {
  InfStopAction action;
  std::string_view name;
};
constexpr StopActionName kStopActions[] = {{InfStopAction::kHold, "hold"},
                                           {InfStopAction::kTerminate, "terminate"},
                                           {InfStopAction::kComplete, "complete"}};

constexpr std::string_view kItemKinds[] = {kInfSector, kInfLine, kInfLevel};

constexpr BlockKeywords kSeqBlock = {"seq", "seqend", "item", "item:"};

class InfReader {
 public:
  explicit InfReader(std::string_view text) : in_(text, kInfSyntax, file_.faults) {}

  InfFile Read() {
    if (!ReadMagic(in_, "INF", "1.0")) return std::move(file_);
    seq_.ReadLines(
        in_, [this] { ReadLine(); }, [this] { ReadSeqLine(); });
    CheckSeqGiven();
    CheckRecordCount(in_, file_.itemsLine, "items", itemsCount_, file_.items.size(),
                     file_.items.empty() ? 0 : file_.items[0].line, "item");
    return std::move(file_);
  }

 private:
  bool Is(std::string_view keyword) const { return SameKeyword(in_.Word(0), keyword); }

  void ReadLine() {
    if (Is("LEVELNAME")) {
      if (FirstOnce(in_, file_.levelNameLine, "LEVELNAME"))
        file_.levelName = std::string(in_.OneWord("LEVELNAME"));
    } else if (Is("items")) {
      if (FirstOnce(in_, file_.itemsLine, "items")) itemsCount_ = in_.Count(1, "items");
    } else if (Is("item")) {
      ReadItemLine();
    } else if (Is("seq")) {
      if (file_.items.empty()) orphan_ = InfItem();
      InfItem* item = file_.items.empty() ? nullptr : &file_.items.back();
      seq_.Open(in_, item ? &item->seqLine : nullptr, item ? item->line : 0);
    } else if (Is("seqend")) {
      seq_.Outside(in_);
    } else {
      in_.Fault(kCheckParse,
                "expected item: or a keyword of the scripts file, found " + Quoted(in_.Word(0)));
      file_.others.push_back({std::string(in_.Word(0)), in_.Rest(1), in_.Line()});
    }
  }

  // An item without its seq block: one fault, at its item line.
  void CheckSeqGiven() {
    if (!file_.items.empty() && file_.items.back().seqLine == 0)
      file_.faults.Add(file_.items.back().line, kCheckParse, "the item has no seq block");
  }

  void ReadItemLine() {
    if (seq_.IsOpen()) seq_.CloseWithout(in_);
    CheckSeqGiven();
    InfItem& item = file_.items.emplace_back();
    item.line = in_.Line();
    item.kind = KeywordLower(in_.Word(1));
    bool known = false;
    for (std::string_view k : kItemKinds) known = known || item.kind == k;
    if (!known)
      in_.Fault(kCheckParse, "expected sector, line or level after item:, found " +
                                 (in_.Words().size() < 2 ? "nothing" : Quoted(in_.Word(1))));
    bool num = false;
    for (size_t i = 2; i < in_.Words().size(); i += 2) {
      if (SameKeyword(in_.Word(i), "name")) {
        if (in_.Words().size() == i + 1)
          in_.Fault(kCheckParse, "expected a name after name:, found nothing");
        item.name = std::string(in_.Word(i + 1));
      } else if (SameKeyword(in_.Word(i), "num")) {
        num = true;
        if (auto n = in_.Integer(i + 1, "num:"); n && *n < 0)
          in_.Fault(kCheckNumber,
                    "expected a wall number from 0 after num:, found " + Quoted(in_.Word(i + 1)));
        else if (n)
          item.num = *n;
      } else {
        in_.Fault(kCheckParse,
                  "expected name: or num: on an item: line, found " + Quoted(in_.Word(i)));
      }
    }
    if (known && item.name.empty()) in_.Fault(kCheckParse, "the item has no name:");
    if (item.kind == kInfLine && !num)
      in_.Fault(kCheckParse, "a line item addresses a wall: expected num: and its number");
  }

  InfItem& SeqItem() { return file_.items.empty() ? orphan_ : file_.items.back(); }

  // The class the current line belongs to; a fault and nullptr before the first.
  InfClass* Class() {
    InfItem& item = SeqItem();
    if (!item.classes.empty()) return &item.classes.back();
    in_.Fault(kCheckParse, std::string(in_.Word(0)) + ": before the first class: line");
    return nullptr;
  }

  void ReadSeqLine() {
    if (Is("seqend")) {
      seq_.Close();
    } else if (Is("item")) {
      ReadItemLine();
    } else if (Is("seq")) {
      seq_.OpenInside(in_);
    } else if (Is("class")) {
      InfClass& c = SeqItem().classes.emplace_back();
      c.line = in_.Line();
      c.kind = KeywordLower(in_.Word(1));
      c.type = KeywordLower(in_.Rest(2));
      if (c.kind.empty()) in_.Fault(kCheckParse, "expected a class after class:, found nothing");
    } else if (Is("stop")) {
      if (InfClass* c = Class()) ReadStop(c->stops.emplace_back());
    } else if (Is("client")) {
      if (InfClass* c = Class()) {
        if (std::string_view name = in_.OneWord("client:"); !name.empty())
          c->clients.push_back({Target(name), in_.Line()});
      }
    } else if (Is("message")) {
      if (InfClass* c = Class()) ReadMessage(*c);
    } else if (Is("event_mask")) {
      if (InfClass* c = Class(); c && Single(c->eventMaskLine, "event_mask:"))
        c->eventMask = in_.Integer(1, "event_mask:");
    } else if (Is("speed")) {
      if (InfClass* c = Class(); c && Single(c->speedLine, "speed:"))
        c->speed = in_.Decimal(1, "speed:");
    } else if (Is("key")) {
      if (InfClass* c = Class(); c && Single(c->keyLine, "key:")) {
        if (in_.Words().size() < 2)
          in_.Fault(kCheckParse, "expected a key after key:, found nothing");
        c->key = KeywordLower(in_.Word(1));
      }
    } else {
      InfItem& item = SeqItem();
      (item.classes.empty() ? item.values : item.classes.back().values)
          .push_back({std::string(in_.Word(0)), in_.Rest(1), in_.Line()});
    }
  }

  // A key that a class holds once; also the check for one value after it.
  bool Single(int& line, std::string_view keyword) {
    if (!FirstOnce(in_, line, keyword, " in the class")) return false;
    if (in_.Words().size() > 2)
      in_.Fault(kCheckParse, "expected one value after " + std::string(keyword) + ", found " +
                                 Quoted(in_.Rest(1)));
    return true;
  }

  // NAME or NAME(NUM).
  InfTarget Target(std::string_view word) {
    InfTarget t;
    const size_t open = word.find('(');
    if (open == std::string_view::npos) {
      t.sector = std::string(word);
      return t;
    }
    std::optional<int32_t> wall;
    if (open > 0 && word.ends_with(')'))
      wall = ParseInteger(word.substr(open + 1, word.size() - open - 2));
    if (!wall || *wall < 0) {
      in_.Fault(kCheckParse, "expected a sector name or NAME(WALL), found " + Quoted(word));
      t.sector = std::string(word);
      return t;
    }
    t.sector = std::string(word.substr(0, open));
    t.wall = *wall;
    return t;
  }

  void ReadStop(InfStop& stop) {
    stop.line = in_.Line();
    if (in_.Words().size() < 3) {
      in_.Fault(kCheckParse,
                "expected a value and hold, terminate, complete or seconds after stop:, found " +
                    (in_.Words().size() < 2 ? std::string("nothing") : Quoted(in_.Rest(1))));
      return;
    }
    std::string_view value = in_.Word(1);
    stop.relative = value.starts_with(kRelativeStop);
    if (stop.relative) value.remove_prefix(1);
    if (auto v = ParseDecimal(value))
      stop.value = *v;
    else
      in_.Fault(kCheckNumber, "expected a number after stop:, found " + Quoted(in_.Word(1)));
    const std::string_view action = in_.Word(2);
    bool known = false;
    for (const StopActionName& a : kStopActions) {
      if (SameKeyword(action, a.name)) {
        stop.action = a.action;
        known = true;
      }
    }
    if (!known) {
      if (auto seconds = ParseDecimal(action)) {
        stop.action = InfStopAction::kSeconds;
        stop.seconds = *seconds;
      } else {
        in_.Fault(kCheckParse,
                  "expected hold, terminate, complete or a number of seconds after the stop's "
                  "value, found " +
                      Quoted(action));
      }
    }
    if (in_.Words().size() > 3)
      in_.Fault(kCheckParse, "expected nothing after the stop's " + std::string(action) +
                                 ", found " + Quoted(in_.Rest(3)));
  }

  void ReadMessage(InfClass& c) {
    InfMessage& m = c.messages.emplace_back();
    m.line = in_.Line();
    size_t i = 1;
    if (std::optional<int32_t> stop = ParseInteger(in_.Word(1)); stop && in_.Words().size() >= 3) {
      if (*stop < 0)
        in_.Fault(kCheckNumber,
                  "expected a stop number from 0 after message:, found " + Quoted(in_.Word(1)));
      m.stop = std::max(*stop, 0);
      i = 2;
    }
    if (in_.Words().size() <= i) {
      in_.Fault(kCheckParse, "expected a target after message:, found nothing");
      return;
    }
    m.target = Target(in_.Word(i));
    m.message = KeywordLower(in_.Word(i + 1));
    for (size_t p = i + 2; p < in_.Words().size(); ++p) m.params.emplace_back(in_.Word(p));
    if (m.message == kGoalMessage && !m.params.empty()) {
      m.goal = ParseInteger(m.params.front());
      if (m.goal)
        m.params.erase(m.params.begin());
      else
        in_.Fault(kCheckNumber, "expected the number of a goal after " + std::string(kGoalMessage) +
                                    ", found " + Quoted(m.params.front()));
    }
  }

  InfFile file_;
  TextReader in_;
  std::optional<int32_t> itemsCount_;
  TextBlock seq_{kSeqBlock};
  InfItem orphan_;  // takes a seq block that no item owns
};

std::string TargetText(const InfTarget& t) {
  const std::string& sector = RequireWord(t.sector, kInfSyntax, "a target");
  return t.wall < 0 ? sector : sector + "(" + std::to_string(t.wall) + ")";
}

std::string StopText(const InfStop& s) {
  std::string out =
      "stop: " + std::string(s.relative ? 1 : 0, kRelativeStop) + FormatNumber(s.value) + " ";
  if (s.action == InfStopAction::kSeconds) return out + FormatNumber(s.seconds);
  for (const StopActionName& a : kStopActions)
    if (a.action == s.action) out += a.name;
  return out;
}

std::string MessageText(const InfMessage& m) {
  std::string out = "message:";
  if (m.stop >= 0) out += " " + std::to_string(m.stop);
  const bool more = !m.message.empty() || m.goal || !m.params.empty();
  // Without a stop, a whole number first is read as the stop when a word follows it.
  if (m.stop < 0 && m.target.wall < 0 && more && ParseInteger(m.target.sector))
    throw std::invalid_argument("a message to a sector named by a number needs its stop");
  out += " " + TargetText(m.target);
  if (!more) return out;
  out += " " + RequireWord(m.message, kInfSyntax, "a message");
  if (m.goal) out += " " + std::to_string(*m.goal);
  for (const std::string& p : m.params) out += " " + RequireWord(p, kInfSyntax, "a parameter");
  return out;
}

void AppendValue(std::string& out, std::string_view indent, const TextValue& v) {
  AppendLine(out, std::string(indent) + RequireWord(v.key, kInfSyntax, "a key") + ":" +
                      (v.value.empty() ? "" : " " + RequireValue(v.value, kInfSyntax, v.key)));
}

}  // namespace

InfFile ReadInfFile(std::string_view text) {
  return InfReader(text).Read();
}

std::string WriteInfFile(const InfFile& file) {
  const TextSyntax s = kInfSyntax;
  constexpr std::string_view kIndent = "    ";
  std::string out;
  AppendLine(out, "INF 1.0");
  if (!file.levelName.empty())
    AppendLine(out, "LEVELNAME " + RequireWord(file.levelName, s, "LEVELNAME"));
  for (const TextValue& v : file.others)
    AppendLine(out, RequireWord(v.key, s, "a key") +
                        (v.value.empty() ? "" : " " + RequireValue(v.value, s, v.key)));
  AppendLine(out, "items " + std::to_string(file.items.size()));
  for (const InfItem& item : file.items) {
    std::string line = "item: " + RequireWord(item.kind, s, "an item kind") +
                       "  name: " + RequireWord(item.name, s, "an item name");
    if (item.num >= 0) line += "  num: " + std::to_string(item.num);
    AppendLine(out, line);
    AppendLine(out, "  seq");
    for (const TextValue& v : item.values) AppendValue(out, kIndent, v);
    for (const InfClass& c : item.classes) {
      AppendLine(out, std::string(kIndent) + "class: " + RequireWord(c.kind, s, "a class") +
                          (c.type.empty() ? "" : " " + RequireValue(c.type, s, "a class kind")));
      if (c.eventMask)
        AppendLine(out, std::string(kIndent) + "event_mask: " + std::to_string(*c.eventMask));
      if (!c.key.empty())
        AppendLine(out, std::string(kIndent) + "key: " + RequireWord(c.key, s, "a key"));
      if (c.speed) AppendLine(out, std::string(kIndent) + "speed: " + FormatNumber(*c.speed));
      for (const InfStop& stop : c.stops) AppendLine(out, std::string(kIndent) + StopText(stop));
      for (const InfMessage& m : c.messages) AppendLine(out, std::string(kIndent) + MessageText(m));
      for (const InfClient& client : c.clients)
        AppendLine(out, std::string(kIndent) + "client: " + TargetText(client.target));
      for (const TextValue& v : c.values) AppendValue(out, kIndent, v);
    }
    AppendLine(out, "  seqend");
  }
  return out;
}

}  // namespace level
