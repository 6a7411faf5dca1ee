#include "level/lev_reader.h"

#include <charconv>
#include <cmath>

namespace level {
namespace {

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == ':';
}

// The word in quotes for a message, cut when long; bytes outside printable ASCII are
// shown as \xHH so that a binary file gives a readable message.
std::string Quoted(std::string_view word) {
  constexpr size_t kShown = 40;
  std::string out = "\"";
  for (size_t i = 0; i < word.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
      continue;
    }
    constexpr char kHex[] = "0123456789ABCDEF";
    out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
  }
  if (word.size() > kShown) out += "...";
  return out + "\"";
}

// The text's lines that hold at least one word, one at a time, split into words.
class LineSource {
 public:
  explicit LineSource(std::string_view text) : text_(text) {}

  // Moves to the next line with a word; AtEnd() after the last one.
  void Advance() {
    while (at_ < text_.size()) {
      size_t end = text_.find('\n', at_);
      if (end == std::string_view::npos) end = text_.size();
      std::string_view line = text_.substr(at_, end - at_);
      at_ = end + 1;
      ++line_;
      bool comment = false;
      if (size_t hash = line.find('#'); hash != std::string_view::npos) {
        line = line.substr(0, hash);
        comment = true;
      }
      Split(line);
      if (!seenWord_) {
        // An empty line, or blanks before a comment or before the first word.
        if (words_.empty() ? !line.empty() || !comment : words_[0].data() != line.data())
          blanksBeforeFirstWord_ = true;
      }
      if (!words_.empty()) {
        seenWord_ = true;
        if (end == text_.size()) unendedLine_ = line_;
        return;
      }
    }
    words_.clear();
    atEnd_ = true;
  }

  bool AtEnd() const { return atEnd_; }
  const std::vector<std::string_view>& Words() const { return words_; }
  // The word at index i, or "" past the end of the line.
  std::string_view Word(size_t i) const { return i < words_.size() ? words_[i] : ""; }
  // The current line's number; at the end, that of the last line.
  int Line() const { return line_ < 1 ? 1 : line_; }
  bool BlanksBeforeFirstWord() const { return blanksBeforeFirstWord_; }
  int LinesRead() const { return line_; }
  // The last line when it holds words and has no line end, else 0.
  int UnendedLine() const { return unendedLine_; }

 private:
  void Split(std::string_view line) {
    words_.clear();
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && IsSeparator(line[i])) ++i;
      size_t start = i;
      while (i < line.size() && !IsSeparator(line[i])) ++i;
      if (i > start) words_.push_back(line.substr(start, i - start));
    }
  }

  std::string_view text_;
  size_t at_ = 0;
  int line_ = 0;
  bool atEnd_ = false;
  bool seenWord_ = false;
  bool blanksBeforeFirstWord_ = false;
  int unendedLine_ = 0;
  std::vector<std::string_view> words_;
};

// Keywords of a wall line, with the number of values each takes; only the first value
// of each must be there.
struct WallKey {
  std::string_view name;
  int values;
};
constexpr WallKey kWallKeys[] = {{"LEFT", 1}, {"RIGHT", 1}, {"MID", 4},    {"TOP", 4},
                                 {"BOT", 4},  {"SIGN", 3},  {"ADJOIN", 1}, {"MIRROR", 1},
                                 {"WALK", 1}, {"FLAGS", 3}, {"LIGHT", 1}};

const WallKey* FindWallKey(std::string_view word) {
  for (const WallKey& k : kWallKeys)
    if (k.name == word) return &k;
  return nullptr;
}

// Thrown in a lenient read after a fault that leaves nothing more to read.
struct StopReading {};

class Parser {
 public:
  Parser(std::string_view text, std::vector<LevFault>* faults) : in_(text), faults_(faults) {}

  LevLevel Read() {
    try {
      ReadAll();
    } catch (const StopReading&) {
    }
    level_.lines = in_.LinesRead();
    return std::move(level_);
  }

 private:
  void ReadAll() {
    in_.Advance();
    ReadVersion();
    bool haveSectors = false;
    bool haveTextures = false;
    bool extraTextureSaid = false;
    while (!in_.AtEnd()) {
      std::string_view key = in_.Word(0);
      if (key == "TEXTURES") {
        if (haveTextures)
          Fault(kLevParse, "a second TEXTURES list (the first is on line " +
                               std::to_string(level_.texturesLine) + ")");
        haveTextures = true;
        ReadTextures();
        continue;
      }
      if (key == "TEXTURE") {
        if (!extraTextureSaid)
          Fault(haveTextures ? kLevCount : kLevParse,
                haveTextures ? "a TEXTURE line beyond the " +
                                   std::to_string(level_.textures.size()) + " that TEXTURES gives"
                             : std::string("a TEXTURE line before TEXTURES"));
        extraTextureSaid = true;
        ReadTexture();
        in_.Advance();
        continue;
      }
      if (key == "SECTOR") {
        Fault(kLevParse, "SECTOR before NUMSECTORS");
        ReadSectors(false);
        haveSectors = true;
        break;
      }
      if (key == "NUMSECTORS") {
        ReadSectors(true);
        haveSectors = true;
        break;
      }
      if (key == "LEVELNAME" || key == "PALETTE" || key == "MUSIC" || key == "PARALLAX")
        ReadHeaderLine(key);
      in_.Advance();
    }
    if (!haveSectors)
      Fault(kLevParse, "expected NUMSECTORS and the sectors, found the end of the file");
    // A file cut inside its last line may still read as a level, with other numbers.
    if (in_.UnendedLine())
      FaultAt(in_.UnendedLine(), kLevParse,
              "expected a line end after the last line; the file may be cut short");
  }

  // A fault that reading can step over: the first one ends a strict read.
  void FaultAt(int line, std::string_view check, std::string text) {
    LevFault fault{line, check, std::move(text)};
    if (!faults_) throw LevReadError(fault);
    faults_->push_back(std::move(fault));
  }
  void Fault(std::string_view check, std::string text) {
    FaultAt(in_.Line(), check, std::move(text));
  }
  // A fault after which nothing can be read.
  [[noreturn]] void Fatal(std::string_view check, std::string text) {
    Fault(check, std::move(text));
    throw StopReading{};
  }

  // What stands where something was expected, for messages.
  std::string Found() const {
    if (in_.AtEnd()) return "the end of the file";
    return Quoted(in_.Word(0));
  }

  void ReadVersion() {
    if (in_.AtEnd()) Fatal(kLevMagic, "not a LEV file: expected \"LEV 2.1\", found an empty file");
    if (in_.Word(0) != "LEV")
      Fatal(kLevMagic, "not a LEV file: expected \"LEV 2.1\", found " + Quoted(in_.Word(0)));
    if (in_.Word(1) != "2.1")
      Fatal(kLevMagic, "expected LEV version 2.1, found " +
                           (in_.Words().size() < 2 ? std::string("nothing") : Quoted(in_.Word(1))));
    level_.header.version = std::string(in_.Word(1));
    level_.header.versionLine = in_.Line();
    if (in_.BlanksBeforeFirstWord())
      level_.warnings.push_back({in_.Line(), std::string(kLevMagic), "blanks before \"LEV 2.1\""});
    in_.Advance();
  }

  void ReadHeaderLine(std::string_view key) {
    LevHeader& h = level_.header;
    if (key == "PARALLAX") {
      h.parallaxLine = in_.Line();
      Distance(1, "PARALLAX", h.parallaxX);
      Distance(2, "PARALLAX", h.parallaxZ);
      return;
    }
    std::string& value = key == "LEVELNAME" ? h.levelName : key == "PALETTE" ? h.palette : h.music;
    (key == "LEVELNAME" ? h.levelNameLine
     : key == "PALETTE" ? h.paletteLine
                        : h.musicLine) = in_.Line();
    if (in_.Words().size() < 2) {
      Fault(kLevParse, "expected a name after " + std::string(key) + ", found nothing");
      return;
    }
    value = std::string(in_.Word(1));
  }

  // The word at index i of the current line as a whole number of the type T, into
  // out; false (and out unchanged) after a fault.
  template <typename T>
  bool Whole(size_t i, std::string_view after, T& out) {
    std::string_view w = in_.Word(i);
    if (w.empty()) {
      Fault(kLevNumber, "expected a whole number after " + std::string(after) + ", found nothing");
      return false;
    }
    T v{};
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size()) {
      Fault(kLevNumber,
            "expected a whole number after " + std::string(after) + ", found " + Quoted(w));
      return false;
    }
    out = v;
    return true;
  }

  bool Int(size_t i, std::string_view after, int& out) { return Whole<int>(i, after, out); }

  // A count, or -1 after a fault: the entries are then read as far as they go.
  int Count(size_t i, std::string_view after) {
    int n = -1;
    if (!Int(i, after, n)) return -1;
    if (n < 0) {
      Fault(kLevNumber, "expected a count from 0 after " + std::string(after) + ", found " +
                            Quoted(in_.Word(i)));
      return -1;
    }
    return n;
  }

  // Flag words are unsigned 32-bit; a negative value stands for its bits.
  void Flags(size_t i, std::string_view after, uint32_t& out) {
    int64_t v = 0;
    if (!Whole<int64_t>(i, after, v)) return;
    if (v < INT32_MIN || v > UINT32_MAX) {
      Fault(kLevNumber, "expected a 32-bit flag word after " + std::string(after) + ", found " +
                            Quoted(in_.Word(i)));
      return;
    }
    out = static_cast<uint32_t>(v);
  }

  void Distance(size_t i, std::string_view after, double& out) {
    std::string_view w = in_.Word(i);
    if (w.empty()) {
      Fault(kLevNumber, "expected a number after " + std::string(after) + ", found nothing");
      return;
    }
    double v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) {
      Fault(kLevNumber, "expected a number after " + std::string(after) + ", found " + Quoted(w));
      return;
    }
    if (std::fabs(v) > kLevMaxDistance) {
      const std::string limit = std::to_string(static_cast<long long>(kLevMaxDistance));
      Fault(kLevNumber, "expected a number from -" + limit + " to " + limit + " after " +
                            std::string(after) + ", found " + Quoted(w));
      return;
    }
    out = v;
  }

  void ReadTexture() {
    if (in_.Words().size() < 2)
      Fault(kLevParse, "expected a texture name after TEXTURE, found nothing");
    level_.textures.push_back({std::string(in_.Word(1)), in_.Line()});
  }

  void ReadTextures() {
    const int countLine = in_.Line();
    if (!level_.texturesLine) level_.texturesLine = countLine;
    const int n = Count(1, "TEXTURES");
    in_.Advance();
    for (int i = 0; n < 0 || i < n; ++i) {
      if (in_.Word(0) != "TEXTURE") {
        if (n >= 0)
          Fault(kLevCount, "expected texture " + std::to_string(i + 1) + " of the " +
                               std::to_string(n) + " that TEXTURES on line " +
                               std::to_string(countLine) + " gives, found " + Found());
        return;
      }
      ReadTexture();
      in_.Advance();
    }
  }

  // From NUMSECTORS (counted) or from a first SECTOR line without one.
  void ReadSectors(bool counted) {
    const int countLine = counted ? in_.Line() : 0;
    level_.sectorsLine = countLine;
    int n = -1;
    if (counted) {
      n = Count(1, "NUMSECTORS");
      in_.Advance();
    }
    // Lines of other keywords may stand before the first sector.
    while (!in_.AtEnd() && in_.Word(0) != "SECTOR") in_.Advance();
    for (int s = 0; n < 0 || s < n; ++s) {
      if (in_.AtEnd()) {
        if (n >= 0)
          Fault(kLevCount, "expected sector " + std::to_string(s + 1) + " of the " +
                               std::to_string(n) + " that NUMSECTORS on line " +
                               std::to_string(countLine) + " gives, found " + Found());
        return;
      }
      level_.sectors.emplace_back();
      ReadSector(level_.sectors.back());
    }
    if (in_.AtEnd()) return;
    Fault(kLevCount, "a SECTOR beyond the " + std::to_string(n) + " that NUMSECTORS on line " +
                         std::to_string(countLine) + " gives");
    while (!in_.AtEnd()) {
      level_.sectors.emplace_back();
      ReadSector(level_.sectors.back());
    }
  }

  // From its SECTOR line to the next SECTOR line or the end of the file.
  void ReadSector(LevSector& s) {
    s.line = in_.Line();
    Int(1, "SECTOR", s.number);
    const std::string which =
        "sector " + std::to_string(s.number) + " (line " + std::to_string(s.line) + ")";
    bool extraVertexSaid = false, extraWallSaid = false;
    in_.Advance();
    while (!in_.AtEnd() && in_.Word(0) != "SECTOR") {
      std::string_view key = in_.Word(0), second = in_.Word(1);
      if (key == "NAME") {
        for (size_t i = 1; i < in_.Words().size(); ++i) {
          if (i > 1) s.name += ' ';
          s.name += in_.Word(i);
        }
      } else if (key == "AMBIENT") {
        Int(1, "AMBIENT", s.ambient);
      } else if ((key == "FLOOR" || key == "CEILING") && second == "TEXTURE") {
        bool floor = key == "FLOOR";
        std::string after = std::string(key) + " TEXTURE";
        Int(2, after, floor ? s.floorTexture : s.ceilingTexture);
        LevOffsets& o = floor ? s.floorOffsets : s.ceilingOffsets;
        if (in_.Words().size() > 3) Distance(3, after, o.x);
        if (in_.Words().size() > 4) Distance(4, after, o.y);
        if (in_.Words().size() > 5) Int(5, after, floor ? s.floorTail : s.ceilingTail);
      } else if ((key == "FLOOR" || key == "CEILING" || key == "SECOND") && second == "ALTITUDE") {
        Distance(2, std::string(key) + " ALTITUDE",
                 key == "FLOOR"     ? s.floorAltitude
                 : key == "CEILING" ? s.ceilingAltitude
                                    : s.secondAltitude);
      } else if (key == "FLAGS") {
        Flags(1, "FLAGS", s.flags);
        if (in_.Words().size() > 2) Flags(2, "FLAGS", s.secondFlags);
        if (in_.Words().size() > 3) Flags(3, "FLAGS", s.thirdFlags);
      } else if (key == "LAYER") {
        Int(1, "LAYER", s.layer);
      } else if (key == "VERTICES") {
        if (s.verticesLine) Fault(kLevParse, "a second VERTICES list in " + which);
        ReadVertices(s);
        continue;
      } else if (key == "WALLS") {
        if (s.wallsLine) Fault(kLevParse, "a second WALLS list in " + which);
        ReadWalls(s);
        continue;
      } else if (key == "X") {
        if (!extraVertexSaid)
          Fault(s.verticesLine ? kLevCount : kLevParse,
                s.verticesLine
                    ? "a vertex beyond the " + std::to_string(s.vertices.size()) +
                          " that VERTICES on line " + std::to_string(s.verticesLine) + " gives"
                    : "a vertex before VERTICES in " + which);
        extraVertexSaid = true;
        ReadVertex(s);
      } else if (key == "WALL") {
        if (!extraWallSaid)
          Fault(s.wallsLine ? kLevCount : kLevParse,
                s.wallsLine ? "a wall beyond the " + std::to_string(s.walls.size()) +
                                  " that WALLS on line " + std::to_string(s.wallsLine) + " gives"
                            : "a wall before WALLS in " + which);
        extraWallSaid = true;
        s.walls.push_back(ReadWall(s));
      }
      in_.Advance();
    }
    if (!s.verticesLine) Fault(kLevParse, "expected VERTICES in " + which + ", found " + Found());
    if (!s.wallsLine) Fault(kLevParse, "expected WALLS in " + which + ", found " + Found());
  }

  void ReadVertices(LevSector& s) {
    const int countLine = in_.Line();
    if (!s.verticesLine) s.verticesLine = countLine;
    const int n = Count(1, "VERTICES");
    in_.Advance();
    for (int i = 0; n < 0 || i < n; ++i) {
      if (in_.Word(0) != "X") {
        if (n >= 0)
          Fault(kLevCount, "expected vertex " + std::to_string(i + 1) + " of the " +
                               std::to_string(n) + " that VERTICES on line " +
                               std::to_string(countLine) + " gives (X: Z:), found " + Found());
        return;
      }
      ReadVertex(s);
      in_.Advance();
    }
  }

  void ReadVertex(LevSector& s) {
    LevVertex v;
    v.line = in_.Line();
    Distance(1, "X:", v.x);
    if (in_.Word(2) != "Z")
      Fault(kLevParse, "expected Z: after the vertex's X, found " +
                           (in_.Words().size() > 2 ? Quoted(in_.Word(2)) : std::string("nothing")));
    else
      Distance(3, "Z:", v.z);
    s.vertices.push_back(v);
  }

  void ReadWalls(LevSector& s) {
    const int countLine = in_.Line();
    if (!s.wallsLine) s.wallsLine = countLine;
    const int n = Count(1, "WALLS");
    in_.Advance();
    for (int i = 0; n < 0 || i < n; ++i) {
      if (in_.Word(0) != "WALL") {
        if (n >= 0)
          Fault(kLevCount, "expected wall " + std::to_string(i + 1) + " of the " +
                               std::to_string(n) + " that WALLS on line " +
                               std::to_string(countLine) + " gives, found " + Found());
        return;
      }
      s.walls.push_back(ReadWall(s));
      in_.Advance();
    }
  }

  LevWall ReadWall(const LevSector& s) {
    LevWall w;
    w.line = in_.Line();
    bool left = false, right = false, adjoin = false;
    const size_t n = in_.Words().size();
    size_t i = 1;
    while (i < n) {
      const WallKey* key = FindWallKey(in_.Word(i));
      if (!key) {  // a field of another kind: skipped with its values
        ++i;
        while (i < n && !FindWallKey(in_.Word(i))) ++i;
        continue;
      }
      const size_t at = i + 1;
      // The values present: up to the key's number, each a word that is not a key.
      size_t got = 0;
      while (got < static_cast<size_t>(key->values) && at + got < n &&
             !FindWallKey(in_.Word(at + got)))
        ++got;
      i = at + got;
      std::string_view name = key->name;
      if (got == 0) {
        Fault(kLevNumber, "expected a number after " + std::string(name) + ", found " +
                              (at < n ? Quoted(in_.Word(at)) : std::string("nothing")));
        continue;
      }
      auto texture = [&](int& index, LevOffsets& o, int& tail) {
        Int(at, name, index);
        if (got > 1) Distance(at + 1, name, o.x);
        if (got > 2) Distance(at + 2, name, o.y);
        if (got > 3) Int(at + 3, name, tail);
      };
      if (name == "LEFT") {
        left = true;
        Int(at, name, w.left);
      } else if (name == "RIGHT") {
        right = true;
        Int(at, name, w.right);
      } else if (name == "MID") {
        texture(w.middle, w.middleOffsets, w.middleTail);
      } else if (name == "TOP") {
        texture(w.top, w.topOffsets, w.topTail);
      } else if (name == "BOT") {
        texture(w.bottom, w.bottomOffsets, w.bottomTail);
      } else if (name == "SIGN") {
        Int(at, name, w.sign);
        if (got > 1) Distance(at + 1, name, w.signOffsets.x);
        if (got > 2) Distance(at + 2, name, w.signOffsets.y);
      } else if (name == "ADJOIN") {
        adjoin = true;
        Int(at, name, w.adjoin);
      } else if (name == "MIRROR") {
        Int(at, name, w.mirror);
      } else if (name == "WALK") {
        Int(at, name, w.walk);
      } else if (name == "FLAGS") {
        Flags(at, name, w.firstFlags);
        if (got > 1) Flags(at + 1, name, w.secondFlags);
        if (got > 2) Flags(at + 2, name, w.thirdFlags);
      } else if (name == "LIGHT") {
        Int(at, name, w.light);
      }
    }
    if (!left) Fault(kLevParse, "expected LEFT: and a vertex number in the wall");
    if (!right) Fault(kLevParse, "expected RIGHT: and a vertex number in the wall");
    if (!adjoin) Fault(kLevParse, "expected ADJOIN: and a sector number in the wall");
    const int count = static_cast<int>(s.vertices.size());
    for (auto [side, v] : {std::pair{"LEFT", w.left}, std::pair{"RIGHT", w.right}}) {
      if (v < 0 || v >= count)
        Fault(kLevVertex, std::string(side) + " " + std::to_string(v) +
                              " is not a vertex of sector " + std::to_string(s.number) +
                              (count ? ", which has vertices 0 to " + std::to_string(count - 1)
                                     : ", which has no vertices"));
    }
    return w;
  }

  LineSource in_;
  std::vector<LevFault>* faults_;  // null: the first fault is thrown
  LevLevel level_;
};

}  // namespace

LevLevel ReadLevel(std::string_view text) {
  return Parser(text, nullptr).Read();
}

LevRead ReadLevelLeniently(std::string_view text) {
  LevRead read;
  read.level = Parser(text, &read.faults).Read();
  return read;
}

}  // namespace level
