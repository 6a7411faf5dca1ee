/*
 * Reads the text of a LEV 2.1 level into a LevLevel, or throws LevReadError with a line number and
 * what was expected there. LineSource cuts the text into lines of words, leaving out comments and
 * lines without words, and Parser looks at one such line at a time. The list readers share one
 * rule: they start on the line that gives the count and leave the source on the first line after
 * their last entry. Callers therefore go on without advancing again.
 */
#include "levelconv/lev_reader.h"

#include <charconv>
#include <cmath>

namespace levelconv {
namespace {

// The colon counts as a blank, so "LEFT: 0" and "LEFT:0" both give the words LEFT and 0, and
// keywords are compared without it.
bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == ':';
}

// The word in quotes for a message, cut when long; bytes outside printable ASCII are
// shown as \xHH so that a binary file gives a readable message.
std::string Quoted(std::string_view word) {
  constexpr size_t kShown = 40;
  std::string out = "\"";
  for (size_t i = 0; i < word.size() && i < kShown; ++i) {
    // As an unsigned value a byte from 0x80 up gives c >> 4 in the range 8 to 15, a valid index
    // into kHex; a signed char could give a negative one.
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
      // After a last line without a line end this goes past the size, which ends the loop at the
      // next call.
      at_ = end + 1;
      // Empty and comment lines count too, so that messages give the line number an editor shows.
      ++line_;
      bool comment = false;
      if (size_t hash = line.find('#'); hash != std::string_view::npos) {
        line = line.substr(0, hash);
        comment = true;
      }
      Split(line);
      // Judged only up to the first line with a word. "# note" alone does not count as blanks, but
      // an empty line, "  # note" or "  LEV 2.1" does.
      if (!seenWord_) {
        // An empty line, or blanks before a comment or before the first word.
        if (words_.empty() ? !line.empty() || !comment : words_[0].data() != line.data())
          blanksBeforeFirstWord_ = true;
      }
      if (!words_.empty()) {
        seenWord_ = true;
        // Only a line for which no '\n' was found ends at the text's size. A last line holding
        // just a comment never gets here and needs no line end.
        if (end == text_.size()) unendedLine_ = line_;
        return;
      }
    }
    // With no words left, Word(0) is "", which matches no keyword; the list readers thus fail at
    // the end of the text without testing AtEnd themselves.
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
      // Blanks at the end of the line leave i equal to start, and no empty word is added.
      if (i > start) words_.push_back(line.substr(start, i - start));
    }
  }

  // The words are views into this text, so it must stay alive and unchanged while parsing goes on.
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
// The four values of MID, TOP and BOT are a texture index, two offsets and a tail number; ReadWall
// stores as many as are there.
constexpr WallKey kWallKeys[] = {{"LEFT", 1}, {"RIGHT", 1}, {"MID", 4},    {"TOP", 4},
                                 {"BOT", 4},  {"SIGN", 3},  {"ADJOIN", 1}, {"MIRROR", 1},
                                 {"WALK", 1}, {"FLAGS", 3}, {"LIGHT", 1}};

// Null for a word that is no key. ReadWall uses this both to recognise a field and to see where
// the values of the one before end.
const WallKey* FindWallKey(std::string_view word) {
  for (const WallKey& k : kWallKeys)
    if (k.name == word) return &k;
  return nullptr;
}

// Recursive descent over in_, with one method for each list or record. Values go into level_ as
// they are read; an error leaves by exception, so a half-filled level is never returned.
class Parser {
 public:
  explicit Parser(std::string_view text) : in_(text) {}

  // The version must come first, then at most one TEXTURES list, then NUMSECTORS with the sectors,
  // which ends the loop. Lines with other keywords in between are skipped. The level is moved out
  // at the end, so a Parser reads one text only.
  LevLevel Read() {
    in_.Advance();
    ReadVersion();
    bool haveSectors = false;
    bool haveTextures = false;
    while (!in_.AtEnd()) {
      std::string_view key = in_.Word(0);
      if (key == "TEXTURES") {
        if (haveTextures)
          Fail("a second TEXTURES list (the first is on line " + std::to_string(texturesLine_) +
               ")");
        haveTextures = true;
        ReadTextures();
        // ReadTextures has already moved to the line after its list; advancing here would lose
        // that line.
        continue;
      }
      if (key == "TEXTURE")
        Fail(haveTextures ? "a TEXTURE line beyond the " + std::to_string(level_.textures.size()) +
                                " that TEXTURES gives"
                          : "a TEXTURE line before TEXTURES");
      if (key == "SECTOR") Fail("SECTOR before NUMSECTORS");
      if (key == "NUMSECTORS") {
        ReadSectors();
        haveSectors = true;
        break;
      }
      in_.Advance();
    }
    if (!haveSectors) Fail("expected NUMSECTORS and the sectors, found the end of the file");
    // A file cut inside its last line may still read as a level, with other numbers.
    if (in_.UnendedLine())
      throw LevReadError(in_.UnendedLine(),
                         "expected a line end after the last line; the file may be cut short");
    level_.lines = in_.LinesRead();
    return std::move(level_);
  }

 private:
  // Reports the line the source stands on, so a missing entry is reported at the line found in its
  // place.
  [[noreturn]] void Fail(const std::string& what) const { throw LevReadError(in_.Line(), what); }

  // What stands where something was expected, for messages.
  std::string Found() const {
    if (in_.AtEnd()) return "the end of the file";
    return Quoted(in_.Word(0));
  }

  void ReadVersion() {
    if (in_.AtEnd()) Fail("not a LEV file: expected \"LEV 2.1\", found an empty file");
    if (in_.Word(0) != "LEV")
      Fail("not a LEV file: expected \"LEV 2.1\", found " + Quoted(in_.Word(0)));
    if (in_.Word(1) != "2.1")
      Fail("expected LEV version 2.1, found " +
           (in_.Words().size() < 2 ? std::string("nothing") : Quoted(in_.Word(1))));
    level_.version = std::string(in_.Word(1));
    // Only a warning: the level is still read.
    if (in_.BlanksBeforeFirstWord())
      level_.warnings.push_back({in_.Line(), "blanks before \"LEV 2.1\""});
    in_.Advance();
  }

  // The word at index i of the current line as a whole number of the type T.
  template <typename T>
  T Whole(size_t i, std::string_view after) const {
    std::string_view w = in_.Word(i);
    if (w.empty()) Fail("expected a whole number after " + std::string(after) + ", found nothing");
    T v{};
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // The whole word must be used up: "12" passes, while "12x" and "1.5" stop early. A number too
    // large for T is refused through ec, and so is "+5", since from_chars takes no plus sign.
    if (ec != std::errc() || end != w.data() + w.size())
      Fail("expected a whole number after " + std::string(after) + ", found " + Quoted(w));
    return v;
  }

  int Int(size_t i, std::string_view after) const { return Whole<int>(i, after); }

  int Count(size_t i, std::string_view after) const {
    int n = Int(i, after);
    if (n < 0)
      Fail("expected a count from 0 after " + std::string(after) + ", found " +
           Quoted(in_.Word(i)));
    return n;
  }

  // Flag words are unsigned 32-bit; a negative value stands for its bits.
  uint32_t Flags(size_t i, std::string_view after) const {
    // Read in 64 bits so that both spellings of a flag word fit: -1 and 4294967295 both give
    // 0xFFFFFFFF.
    int64_t v = Whole<int64_t>(i, after);
    if (v < INT32_MIN || v > UINT32_MAX)
      Fail("expected a 32-bit flag word after " + std::string(after) + ", found " +
           Quoted(in_.Word(i)));
    return static_cast<uint32_t>(v);
  }

  double Distance(size_t i, std::string_view after) const {
    std::string_view w = in_.Word(i);
    if (w.empty()) Fail("expected a number after " + std::string(after) + ", found nothing");
    double v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // from_chars also accepts "inf" and "nan", which the isfinite test turns away.
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v))
      Fail("expected a number after " + std::string(after) + ", found " + Quoted(w));
    if (std::fabs(v) > kLevMaxDistance) {
      const std::string limit = std::to_string(static_cast<long long>(kLevMaxDistance));
      Fail("expected a number from -" + limit + " to " + limit + " after " + std::string(after) +
           ", found " + Quoted(w));
    }
    return v;
  }

  void ReadTextures() {
    // Kept for messages, because the source has moved on by the time an entry is found missing.
    texturesLine_ = in_.Line();
    int n = Count(1, "TEXTURES");
    in_.Advance();
    // The TEXTURE lines must follow one another; a line with any other keyword before the count is
    // reached is an error. A count of 0 takes only the TEXTURES line.
    for (int i = 0; i < n; ++i) {
      if (in_.Word(0) != "TEXTURE")
        Fail("expected texture " + std::to_string(i + 1) + " of the " + std::to_string(n) +
             " that TEXTURES on line " + std::to_string(texturesLine_) + " gives, found " +
             Found());
      if (in_.Words().size() < 2) Fail("expected a texture name after TEXTURE, found nothing");
      level_.textures.emplace_back(in_.Word(1));
      in_.Advance();
    }
  }

  void ReadSectors() {
    const int countLine = in_.Line();
    const int n = Count(1, "NUMSECTORS");
    in_.Advance();
    // Lines of other keywords may stand before the first sector.
    while (!in_.AtEnd() && in_.Word(0) != "SECTOR") in_.Advance();
    for (int s = 0; s < n; ++s) {
      if (in_.AtEnd())
        Fail("expected sector " + std::to_string(s + 1) + " of the " + std::to_string(n) +
             " that NUMSECTORS on line " + std::to_string(countLine) + " gives, found " + Found());
      // Added first and filled in place. The reference stays valid because ReadSector adds no
      // sectors.
      level_.sectors.emplace_back();
      ReadSector(level_.sectors.back());
    }
    // ReadSector and the skipping loop above stop only at a SECTOR line or at the end, so whatever
    // is left here is one sector too many.
    if (!in_.AtEnd())
      Fail("a SECTOR beyond the " + std::to_string(n) + " that NUMSECTORS on line " +
           std::to_string(countLine) + " gives");
  }

  // From its SECTOR line to the next SECTOR line or the end of the file.
  void ReadSector(LevSector& s) {
    s.line = in_.Line();
    s.number = Int(1, "SECTOR");
    const std::string which =
        "sector " + std::to_string(s.number) + " (line " + std::to_string(s.line) + ")";
    // Line numbers start at 1, so 0 means that the list has not been seen yet.
    int verticesLine = 0, wallsLine = 0;
    in_.Advance();
    while (!in_.AtEnd() && in_.Word(0) != "SECTOR") {
      std::string_view key = in_.Word(0), second = in_.Word(1);
      if (key == "NAME") {
        // A name of several words is put together again with single spaces; a colon inside it
        // becomes a space as well, so "A:B" is stored as "A B".
        for (size_t i = 1; i < in_.Words().size(); ++i) {
          if (i > 1) s.name += ' ';
          s.name += in_.Word(i);
        }
      } else if (key == "AMBIENT") {
        s.ambient = Int(1, "AMBIENT");
      } else if ((key == "FLOOR" || key == "CEILING") && second == "TEXTURE") {
        bool floor = key == "FLOOR";
        std::string after = std::string(key) + " TEXTURE";
        (floor ? s.floorTexture : s.ceilingTexture) = Int(2, after);
        LevOffsets& o = floor ? s.floorOffsets : s.ceilingOffsets;
        // In "FLOOR TEXTURE: 3 0.0 0.0 0" the texture is word 2, the offsets are words 3 and 4 and
        // the tail is word 5. Each of the last three may be left out from the end.
        if (in_.Words().size() > 3) o.x = Distance(3, after);
        if (in_.Words().size() > 4) o.y = Distance(4, after);
        if (in_.Words().size() > 5) (floor ? s.floorTail : s.ceilingTail) = Int(5, after);
      } else if ((key == "FLOOR" || key == "CEILING" || key == "SECOND") && second == "ALTITUDE") {
        double a = Distance(2, std::string(key) + " ALTITUDE");
        (key == "FLOOR"     ? s.floorAltitude
         : key == "CEILING" ? s.ceilingAltitude
                            : s.secondAltitude) = a;
      } else if (key == "FLAGS") {
        s.flags = Flags(1, "FLAGS");
        if (in_.Words().size() > 2) s.secondFlags = Flags(2, "FLAGS");
        if (in_.Words().size() > 3) s.thirdFlags = Flags(3, "FLAGS");
      } else if (key == "LAYER") {
        s.layer = Int(1, "LAYER");
      } else if (key == "VERTICES") {
        if (verticesLine) Fail("a second VERTICES list in " + which);
        verticesLine = in_.Line();
        ReadVertices(s);
        // As with TEXTURES, the list reader has already moved on, so the Advance at the foot of
        // the loop must be passed over.
        continue;
      } else if (key == "WALLS") {
        if (wallsLine) Fail("a second WALLS list in " + which);
        wallsLine = in_.Line();
        ReadWalls(s);
        continue;
      } else if (key == "X") {
        // The list readers take the vertices and walls they were promised, so an X or WALL line
        // that reaches this loop is either beyond the count or ahead of its list.
        Fail(verticesLine ? "a vertex beyond the " + std::to_string(s.vertices.size()) +
                                " that VERTICES on line " + std::to_string(verticesLine) + " gives"
                          : "a vertex before VERTICES in " + which);
      } else if (key == "WALL") {
        Fail(wallsLine ? "a wall beyond the " + std::to_string(s.walls.size()) +
                             " that WALLS on line " + std::to_string(wallsLine) + " gives"
                       : "a wall before WALLS in " + which);
      }
      in_.Advance();
    }
    // Both lists must be present, but either may have a count of 0.
    if (!verticesLine) Fail("expected VERTICES in " + which + ", found " + Found());
    if (!wallsLine) Fail("expected WALLS in " + which + ", found " + Found());
  }

  void ReadVertices(LevSector& s) {
    const int countLine = in_.Line();
    const int n = Count(1, "VERTICES");
    in_.Advance();
    for (int i = 0; i < n; ++i) {
      if (in_.Word(0) != "X")
        Fail("expected vertex " + std::to_string(i + 1) + " of the " + std::to_string(n) +
             " that VERTICES on line " + std::to_string(countLine) + " gives (X: Z:), found " +
             Found());
      LevVertex v;
      // "X: 1.5 Z: 2.0" splits into X, 1.5, Z and 2.0, so the values are words 1 and 3.
      v.x = Distance(1, "X:");
      if (in_.Word(2) != "Z")
        Fail("expected Z: after the vertex's X, found " +
             (in_.Words().size() > 2 ? Quoted(in_.Word(2)) : std::string("nothing")));
      v.z = Distance(3, "Z:");
      s.vertices.push_back(v);
      in_.Advance();
    }
  }

  void ReadWalls(LevSector& s) {
    const int countLine = in_.Line();
    const int n = Count(1, "WALLS");
    in_.Advance();
    for (int i = 0; i < n; ++i) {
      if (in_.Word(0) != "WALL")
        Fail("expected wall " + std::to_string(i + 1) + " of the " + std::to_string(n) +
             " that WALLS on line " + std::to_string(countLine) + " gives, found " + Found());
      s.walls.push_back(ReadWall(s));
      in_.Advance();
    }
  }

  // Takes the wall's fields in any order from the current line alone and does not advance;
  // ReadWalls does that. When a key is repeated, the values given last replace the earlier ones.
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
      // Stopping at the next key keeps a short field from taking its neighbour's name as a value:
      // in "MID: 3 TOP: 5" got is 1 for MID, and its offsets and tail keep their defaults.
      while (got < static_cast<size_t>(key->values) && at + got < n &&
             !FindWallKey(in_.Word(at + got)))
        ++got;
      std::string_view name = key->name;
      if (got == 0)
        Fail("expected a number after " + std::string(name) + ", found " +
             (at < n ? Quoted(in_.Word(at)) : std::string("nothing")));
      // The check above ensures that got is at least 1, so the index is always there; the rest are
      // read only as far as got reaches.
      auto texture = [&](int& index, LevOffsets& o, int& tail) {
        index = Int(at, name);
        if (got > 1) o.x = Distance(at + 1, name);
        if (got > 2) o.y = Distance(at + 2, name);
        if (got > 3) tail = Int(at + 3, name);
      };
      if (name == "LEFT") {
        w.left = Int(at, name);
        left = true;
      } else if (name == "RIGHT") {
        w.right = Int(at, name);
        right = true;
      } else if (name == "MID") {
        texture(w.middle, w.middleOffsets, w.middleTail);
      } else if (name == "TOP") {
        texture(w.top, w.topOffsets, w.topTail);
      } else if (name == "BOT") {
        texture(w.bottom, w.bottomOffsets, w.bottomTail);
      } else if (name == "SIGN") {
        w.sign = Int(at, name);
        if (got > 1) w.signOffsets.x = Distance(at + 1, name);
        if (got > 2) w.signOffsets.y = Distance(at + 2, name);
      } else if (name == "ADJOIN") {
        w.adjoin = Int(at, name);
        adjoin = true;
      } else if (name == "MIRROR") {
        w.mirror = Int(at, name);
      } else if (name == "WALK") {
        w.walk = Int(at, name);
      } else if (name == "FLAGS") {
        w.firstFlags = Flags(at, name);
        if (got > 1) w.secondFlags = Flags(at + 1, name);
        if (got > 2) w.thirdFlags = Flags(at + 2, name);
      } else if (name == "LIGHT") {
        w.light = Int(at, name);
      }
      // Moves to the first word not used. Words beyond a key's number of values are no keys, so
      // the next round skips them like an unknown field.
      i = at + got;
    }
    // These three fields are required; without the flags a wall lacking one would silently keep
    // the default number.
    if (!left) Fail("expected LEFT: and a vertex number in the wall");
    if (!right) Fail("expected RIGHT: and a vertex number in the wall");
    if (!adjoin) Fail("expected ADJOIN: and a sector number in the wall");
    // Checked against the vertices read so far, so a sector's VERTICES must stand before its
    // WALLS. With 4 vertices, LEFT and RIGHT may be 0 to 3.
    const int count = static_cast<int>(s.vertices.size());
    for (auto [side, v] : {std::pair{"LEFT", w.left}, std::pair{"RIGHT", w.right}}) {
      if (v < 0 || v >= count)
        Fail(std::string(side) + " " + std::to_string(v) + " is not a vertex of sector " +
             std::to_string(s.number) +
             (count ? ", which has vertices 0 to " + std::to_string(count - 1)
                    : ", which has no vertices"));
    }
    return w;
  }

  LineSource in_;
  LevLevel level_;
  int texturesLine_ = 0;
};

}  // namespace

// The text must be the whole file, since a last line with words but no line end is refused.
LevLevel ReadLevel(std::string_view text) {
  return Parser(text).Read();
}

}  // namespace levelconv
