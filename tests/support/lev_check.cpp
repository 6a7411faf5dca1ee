#include "support/lev_check.h"

#include <array>

namespace testing_support {
namespace {

constexpr size_t kMaxProblems = 40;

class Problems {
 public:
  explicit Problems(std::vector<std::string>& list) : list_(list) {}
  // Once the list is full, further problems are dropped silently, so a full list may not show
  // everything that is wrong. The loops that test Full only save work; the limit itself is kept
  // here.
  void Add(const std::string& what) {
    if (list_.size() < kMaxProblems) list_.push_back(what);
  }
  bool Full() const { return list_.size() >= kMaxProblems; }

 private:
  std::vector<std::string>& list_;
};

// Every line ends in CR LF, the last one too, and gorvex's fixed header comes first.
void CheckLines(const std::string& text, Problems& problems) {
  constexpr std::array<const char*, 8> kHeader = {"LEV 2.1",
                                                  "#This file has been created by gorvex converter",
                                                  "LEVELNAME SECBASE",
                                                  "PALETTE secbase.pal",
                                                  "MUSIC AVENGE.GMD",
                                                  "PARALLAX 1024.0000 1024.0000",
                                                  "",
                                                  ""};
  size_t at = 0;
  int line = 0;
  while (at < text.size() && !problems.Full()) {
    size_t end = text.find('\n', at);
    ++line;
    auto where = "line " + std::to_string(line) + ": ";
    if (end == std::string::npos) {
      problems.Add(where + "the last line has no line end");
      // Without a final line feed the rest of the text is taken as the last line, and at then
      // moves past the end, which stops the loop.
      end = text.size();
    }
    std::string content = text.substr(at, end - at);
    at = end + 1;
    // The search stops at LF, so a proper line still carries its CR here. It is removed before the
    // comparisons below; any CR left after that stands inside the line.
    if (content.empty() || content.back() != '\r') {
      problems.Add(where + "line end is not CR LF");
    } else {
      content.pop_back();
    }
    if (content.find('\r') != std::string::npos) problems.Add(where + "a lone CR inside the line");
    if (line <= static_cast<int>(kHeader.size()) && content != kHeader[line - 1])
      problems.Add(where + "\"" + content + "\" where \"" + kHeader[line - 1] + "\" belongs");
  }
  if (line < static_cast<int>(kHeader.size())) problems.Add("the header is incomplete");
}

// The constant fields of gorvex's sector blocks and wall lines.
void CheckConstants(const LevFile& file, Problems& problems) {
  for (size_t i = 0; i < file.sectors.size() && !problems.Full(); ++i) {
    const LevSector& s = file.sectors[i];
    auto where = "line " + std::to_string(s.line) + ": ";
    if (s.number != static_cast<int>(i)) problems.Add(where + "sector numbers are not in order");
    if (!s.name.empty()) problems.Add(where + "the sector has a name");
    if (s.floorOffsets.x != 0 || s.floorOffsets.y != 0 || s.floorTail != 2 ||
        s.ceilingOffsets.x != 0 || s.ceilingOffsets.y != 0 || s.ceilingTail != 2)
      problems.Add(where + "floor or ceiling texture line is not \"index 0.00 0.00 2\"");
    if (s.secondAltitude != 0) problems.Add(where + "SECOND ALTITUDE is not 0.00");
    if (s.secondFlags != 0 || s.thirdFlags != 0) problems.Add(where + "FLAGS is not \"n 0 0\"");
    if (s.layer != 0) problems.Add(where + "LAYER is not 0");
    for (const LevWall& w : s.walls) {
      auto at = "line " + std::to_string(w.line) + ": ";
      auto same = [](const level::LevOffsets& a, const level::LevOffsets& b) {
        return a.x == b.x && a.y == b.y;
      };
      if (w.sign != -1 || w.signOffsets.x != 0 || w.signOffsets.y != 0)
        problems.Add(at + "SIGN is not \"-1 0.00 0.00\"");
      if (w.light != 0) problems.Add(at + "LIGHT is not 0");
      if (w.secondFlags != 0) problems.Add(at + "the wall's second flags are not 0");
      if (w.middleTail != 0 || w.topTail != 0 || w.bottomTail != 0)
        problems.Add(at + "a texture's last number is not 0");
      if (!same(w.middleOffsets, w.topOffsets) || !same(w.middleOffsets, w.bottomOffsets))
        problems.Add(at + "the three textures have different offsets");
    }
  }
}

// gorvex writes no comment beyond line 2 and no empty line of its own choosing, so the
// number of lines follows from the counts.
void CheckLineCount(const LevFile& file, Problems& problems) {
  // One texture and one sector with 4 vertices and 4 walls give 8 + 1 + 2 + 2 + 13 + 4 + 4 = 34
  // lines.
  size_t lines = 8 + file.textures.size() + 2 + 2;
  for (const LevSector& s : file.sectors) lines += 13 + s.vertices.size() + s.walls.size();
  if (static_cast<size_t>(file.lines) != lines)
    problems.Add("the file has " + std::to_string(file.lines) + " lines where its counts give " +
                 std::to_string(lines));
}

void CheckReferences(const LevFile& file, Problems& problems) {
  // The sign is tested before the cast, since a negative number would turn into a huge size_t.
  auto in = [](int v, size_t n) { return v >= 0 && static_cast<size_t>(v) < n; };
  const size_t textureCount = file.textures.size();
  for (const LevSector& s : file.sectors) {
    auto problem = [&](size_t w, const std::string& what) {
      problems.Add("sector " + std::to_string(s.number) + " wall " + std::to_string(w) + ": " +
                   what);
    };
    // Floor and ceiling belong to no wall, so such a problem is reported under wall 0.
    if (!in(s.floorTexture, textureCount) || !in(s.ceilingTexture, textureCount))
      problem(0, "floor or ceiling texture out of range");
    for (size_t w = 0; w < s.walls.size(); ++w) {
      const LevWall& wall = s.walls[w];
      if (!in(wall.middle, textureCount) || !in(wall.top, textureCount) ||
          !in(wall.bottom, textureCount))
        problem(w, "texture index out of range");
      if (wall.walk != wall.adjoin) problem(w, "WALK differs from ADJOIN");
      // Both -1 means the wall adjoins nothing, which is valid. Either way there is no pair to
      // follow, so the checks that index with these values are skipped.
      if (wall.adjoin == -1 || wall.mirror == -1) {
        if (wall.adjoin != wall.mirror) problem(w, "only one of ADJOIN and MIRROR is -1");
        continue;
      }
      if (!in(wall.adjoin, file.sectors.size())) {
        problem(w, "ADJOIN is not a sector");
        continue;
      }
      const LevSector& other = file.sectors[static_cast<size_t>(wall.adjoin)];
      if (!in(wall.mirror, other.walls.size())) {
        problem(w, "MIRROR is not a wall of the adjoined sector");
        continue;
      }
      const LevWall& back = other.walls[static_cast<size_t>(wall.mirror)];
      // If wall 5 of sector 2 has ADJOIN 3 and MIRROR 1, then wall 1 of sector 3 must have ADJOIN
      // 2 and MIRROR 5.
      if (back.adjoin != s.number || back.mirror != static_cast<int>(w))
        problem(w, "the mirrored wall does not point back");
    }
  }
}

}  // namespace

std::vector<std::string> TextureNames(const LevFile& file) {
  std::vector<std::string> names;
  for (const level::LevTexture& t : file.textures) names.push_back(t.name);
  return names;
}

std::vector<std::string> CheckLevel(const std::string& text, LevFile* parsed) {
  std::vector<std::string> list;
  Problems problems(list);
  CheckLines(text, problems);
  LevFile file;
  try {
    file = level::ReadLevel(text);
  } catch (const level::TextError& e) {
    problems.Add(e.what());
    if (parsed) *parsed = LevFile{};
    return list;
  }
  for (const level::LevNotice& w : file.warnings)
    problems.Add("line " + std::to_string(w.line) + ": " + w.text);
  CheckConstants(file, problems);
  CheckLineCount(file, problems);
  CheckReferences(file, problems);
  if (parsed) *parsed = std::move(file);
  return list;
}

}  // namespace testing_support
