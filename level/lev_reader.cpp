#include "level/lev_reader.h"

#include <charconv>
#include <cmath>

namespace level {
namespace {

// The text's lines that hold at least one word, split into words, with what the LEV
// reader needs beyond the shared reading: whether anything but comment lines stands
// before the first word, and a last line of words without a line end.
class LineSource {
 public:
  LineSource(std::string_view text, TextFaults& faults)
      : text_(text), in_(text, kLevSyntax, faults) {
    if (!in_.AtEnd()) NoteFirstLine();
    Note();
  }

  // Moves to the next line with a word; AtEnd() after the last one.
  void Advance() {
    in_.Advance();
    Note();
  }
  bool AtEnd() const { return in_.AtEnd(); }
  const std::vector<std::string_view>& Words() const { return in_.Words(); }
  std::string_view Word(size_t i) const { return in_.Word(i); }
  int Line() const { return in_.Line(); }
  int LinesRead() const { return in_.LinesRead(); }
  bool BlanksBeforeFirstWord() const { return blanksBeforeFirstWord_; }
  // The last line when it holds words and has no line end, else 0.
  int UnendedLine() const { return unendedLine_; }

 private:
  void Note() {
    if (!in_.AtEnd() && in_.UnendedLine()) unendedLine_ = in_.UnendedLine();
  }
  // Blanks before the first word, or a line before it that is not a comment from its
  // first byte (an empty line too).
  void NoteFirstLine() {
    const std::string_view line = in_.Text();
    blanksBeforeFirstWord_ = in_.Word(0).data() != line.data();
    std::string_view before = text_.substr(0, static_cast<size_t>(line.data() - text_.data()));
    while (!before.empty() && !blanksBeforeFirstWord_) {
      const size_t end = before.find('\n');
      blanksBeforeFirstWord_ = before.substr(0, end).find('#') != 0;
      before = end == std::string_view::npos ? std::string_view() : before.substr(end + 1);
    }
  }

  std::string_view text_;
  TextReader in_;
  bool blanksBeforeFirstWord_ = false;
  int unendedLine_ = 0;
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

// Thrown after a fault that leaves nothing more to read.
struct StopReading {};

class Parser {
 public:
  Parser(std::string_view text, TextFaults& faults) : in_(text, faults), faults_(faults) {}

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
    ReadVersion();
    bool haveSectors = false;
    bool haveTextures = false;
    bool extraTextureSaid = false;
    while (!in_.AtEnd()) {
      std::string_view key = in_.Word(0);
      if (key == "TEXTURES") {
        if (haveTextures)
          Fault(kCheckParse, "a second TEXTURES list (the first is on line " +
                                 std::to_string(level_.texturesLine) + ")");
        haveTextures = true;
        ReadTextures();
        continue;
      }
      if (key == "TEXTURE") {
        if (!extraTextureSaid)
          Fault(haveTextures ? kCheckCount : kCheckParse,
                haveTextures ? "a TEXTURE line beyond the " +
                                   std::to_string(level_.textures.size()) + " that TEXTURES gives"
                             : std::string("a TEXTURE line before TEXTURES"));
        extraTextureSaid = true;
        ReadTexture();
        in_.Advance();
        continue;
      }
      if (key == "SECTOR") {
        Fault(kCheckParse, "SECTOR before NUMSECTORS");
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
      Fault(kCheckParse, "expected NUMSECTORS and the sectors, found the end of the file");
    // A file cut inside its last line may still read as a level, with other numbers.
    if (in_.UnendedLine())
      FaultAt(in_.UnendedLine(), kCheckParse,
              "expected a line end after the last line; the file may be cut short");
  }

  void FaultAt(int line, std::string_view check, std::string text) {
    faults_.Add(line, check, std::move(text));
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
    if (in_.AtEnd())
      Fatal(kCheckMagic, "not a LEV file: expected \"LEV 2.1\", found an empty file");
    if (in_.Word(0) != "LEV")
      Fatal(kCheckMagic, "not a LEV file: expected \"LEV 2.1\", found " + Quoted(in_.Word(0)));
    if (in_.Word(1) != "2.1")
      Fatal(kCheckMagic,
            "expected LEV version 2.1, found " +
                (in_.Words().size() < 2 ? std::string("nothing") : Quoted(in_.Word(1))));
    level_.header.version = std::string(in_.Word(1));
    level_.header.versionLine = in_.Line();
    if (in_.BlanksBeforeFirstWord())
      level_.warnings.push_back(
          {in_.Line(), std::string(kCheckMagic), "blanks before \"LEV 2.1\""});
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
      Fault(kCheckParse, "expected a name after " + std::string(key) + ", found nothing");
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
      Fault(kCheckNumber,
            "expected a whole number after " + std::string(after) + ", found nothing");
      return false;
    }
    T v{};
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size()) {
      Fault(kCheckNumber,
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
      Fault(kCheckNumber, "expected a count from 0 after " + std::string(after) + ", found " +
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
      Fault(kCheckNumber, "expected a 32-bit flag word after " + std::string(after) + ", found " +
                              Quoted(in_.Word(i)));
      return;
    }
    out = static_cast<uint32_t>(v);
  }

  void Distance(size_t i, std::string_view after, double& out) {
    std::string_view w = in_.Word(i);
    if (w.empty()) {
      Fault(kCheckNumber, "expected a number after " + std::string(after) + ", found nothing");
      return;
    }
    double v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) {
      Fault(kCheckNumber, "expected a number after " + std::string(after) + ", found " + Quoted(w));
      return;
    }
    if (std::fabs(v) > kLevMaxDistance) {
      const std::string limit = std::to_string(static_cast<long long>(kLevMaxDistance));
      Fault(kCheckNumber, "expected a number from -" + limit + " to " + limit + " after " +
                              std::string(after) + ", found " + Quoted(w));
      return;
    }
    out = v;
  }

  void ReadTexture() {
    if (in_.Words().size() < 2)
      Fault(kCheckParse, "expected a texture name after TEXTURE, found nothing");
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
          Fault(kCheckCount, "expected texture " + std::to_string(i + 1) + " of the " +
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
          Fault(kCheckCount, "expected sector " + std::to_string(s + 1) + " of the " +
                                 std::to_string(n) + " that NUMSECTORS on line " +
                                 std::to_string(countLine) + " gives, found " + Found());
        return;
      }
      level_.sectors.emplace_back();
      ReadSector(level_.sectors.back());
    }
    if (in_.AtEnd()) return;
    Fault(kCheckCount, "a SECTOR beyond the " + std::to_string(n) + " that NUMSECTORS on line " +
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
        if (s.verticesLine) Fault(kCheckParse, "a second VERTICES list in " + which);
        ReadVertices(s);
        continue;
      } else if (key == "WALLS") {
        if (s.wallsLine) Fault(kCheckParse, "a second WALLS list in " + which);
        ReadWalls(s);
        continue;
      } else if (key == "X") {
        if (!extraVertexSaid)
          Fault(s.verticesLine ? kCheckCount : kCheckParse,
                s.verticesLine
                    ? "a vertex beyond the " + std::to_string(s.vertices.size()) +
                          " that VERTICES on line " + std::to_string(s.verticesLine) + " gives"
                    : "a vertex before VERTICES in " + which);
        extraVertexSaid = true;
        ReadVertex(s);
      } else if (key == "WALL") {
        if (!extraWallSaid)
          Fault(s.wallsLine ? kCheckCount : kCheckParse,
                s.wallsLine ? "a wall beyond the " + std::to_string(s.walls.size()) +
                                  " that WALLS on line " + std::to_string(s.wallsLine) + " gives"
                            : "a wall before WALLS in " + which);
        extraWallSaid = true;
        s.walls.push_back(ReadWall(s));
      }
      in_.Advance();
    }
    if (!s.verticesLine) Fault(kCheckParse, "expected VERTICES in " + which + ", found " + Found());
    if (!s.wallsLine) Fault(kCheckParse, "expected WALLS in " + which + ", found " + Found());
  }

  void ReadVertices(LevSector& s) {
    const int countLine = in_.Line();
    if (!s.verticesLine) s.verticesLine = countLine;
    const int n = Count(1, "VERTICES");
    in_.Advance();
    for (int i = 0; n < 0 || i < n; ++i) {
      if (in_.Word(0) != "X") {
        if (n >= 0)
          Fault(kCheckCount, "expected vertex " + std::to_string(i + 1) + " of the " +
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
      Fault(kCheckParse,
            "expected Z: after the vertex's X, found " +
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
          Fault(kCheckCount, "expected wall " + std::to_string(i + 1) + " of the " +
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
        Fault(kCheckNumber, "expected a number after " + std::string(name) + ", found " +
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
    if (!left) Fault(kCheckParse, "expected LEFT: and a vertex number in the wall");
    if (!right) Fault(kCheckParse, "expected RIGHT: and a vertex number in the wall");
    if (!adjoin) Fault(kCheckParse, "expected ADJOIN: and a sector number in the wall");
    const int count = static_cast<int>(s.vertices.size());
    for (auto [side, v] : {std::pair{"LEFT", w.left}, std::pair{"RIGHT", w.right}}) {
      if (v < 0 || v >= count)
        Fault(kCheckLevVertex, std::string(side) + " " + std::to_string(v) +
                                   " is not a vertex of sector " + std::to_string(s.number) +
                                   (count ? ", which has vertices 0 to " + std::to_string(count - 1)
                                          : ", which has no vertices"));
    }
    return w;
  }

  LineSource in_;
  TextFaults& faults_;
  LevLevel level_;
};

}  // namespace

LevRead ReadLevelLeniently(std::string_view text) {
  LevRead read;
  read.level = Parser(text, read.faults).Read();
  return read;
}

LevLevel ReadLevel(std::string_view text) {
  LevRead read = ReadLevelLeniently(text);
  ThrowFirstFault(read.faults);
  return std::move(read.level);
}

}  // namespace level
