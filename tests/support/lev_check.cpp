#include "support/lev_check.h"

#include <cstdio>
#include <cstring>

namespace testing_support {
namespace {

constexpr size_t kMaxProblems = 40;

class Reader {
 public:
  Reader(const std::string& text, std::vector<std::string>& problems)
      : text_(text), problems_(problems) {}

  bool AtEnd() const { return at_ >= text_.size(); }
  int LineNumber() const { return line_; }

  // The next line without its CR LF; a line end of another kind is a problem.
  std::string Next() {
    if (AtEnd()) {
      Problem("the file ends early");
      return {};
    }
    size_t end = text_.find('\n', at_);
    if (end == std::string::npos) {
      Problem("the last line has no line end");
      end = text_.size();
    }
    std::string line = text_.substr(at_, end - at_);
    at_ = end + 1;
    ++line_;
    if (line.empty() || line.back() != '\r') {
      Problem("line end is not CR LF");
    } else {
      line.pop_back();
    }
    if (line.find('\r') != std::string::npos) Problem("a lone CR inside the line");
    return line;
  }

  void Expect(const std::string& wanted) {
    std::string line = Next();
    if (line != wanted) Problem("\"" + line + "\" where \"" + wanted + "\" belongs");
  }

  // The number after a prefix, e.g. "WALLS " in " WALLS 12".
  int Count(const std::string& prefix) {
    std::string line = Next();
    int n = -1;
    if (line.compare(0, prefix.size(), prefix) != 0 ||
        std::sscanf(line.c_str() + prefix.size(), "%d", &n) != 1 || n < 0)
      Problem("\"" + line + "\" is not \"" + prefix + "\" and a count");
    return n < 0 ? 0 : n;
  }

  void Problem(const std::string& what) {
    if (problems_.size() < kMaxProblems)
      problems_.push_back("line " + std::to_string(line_) + ": " + what);
  }

 private:
  const std::string& text_;
  std::vector<std::string>& problems_;
  size_t at_ = 0;
  int line_ = 0;
};

void ReadSector(Reader& r, LevSector& s, int expectedNumber) {
  if (r.Count("SECTOR ") != expectedNumber) r.Problem("sector numbers are not in order");
  s.number = expectedNumber;
  r.Expect(" NAME");
  r.Count(" AMBIENT  ");
  std::string floor = r.Next();
  if (std::sscanf(floor.c_str(), " FLOOR TEXTURE %d", &s.floorTexture) != 1 ||
      floor.find("    0.00    0.00  2") == std::string::npos)
    r.Problem("bad floor texture line");
  if (r.Next().rfind(" FLOOR ALTITUDE ", 0) != 0) r.Problem("bad floor altitude line");
  std::string ceiling = r.Next();
  if (std::sscanf(ceiling.c_str(), " CEILING TEXTURE %d", &s.ceilingTexture) != 1)
    r.Problem("bad ceiling texture line");
  if (r.Next().rfind(" CEILING ALTITUDE ", 0) != 0) r.Problem("bad ceiling altitude line");
  r.Expect(" SECOND ALTITUDE   0.00");
  std::string flags = r.Next();
  if (std::sscanf(flags.c_str(), " FLAGS %u 0 0", &s.flags) != 1) r.Problem("bad flags line");
  r.Expect(" LAYER 0");
  s.vertexCount = r.Count(" VERTICES ");
  for (int i = 0; i < s.vertexCount; ++i) {
    std::string v = r.Next();
    float x, z;
    if (std::sscanf(v.c_str(), "  X: %f Z: %f", &x, &z) != 2) r.Problem("bad vertex line");
  }
  int walls = r.Count(" WALLS ");
  for (int i = 0; i < walls; ++i) {
    std::string line = r.Next();
    LevWall w;
    float f[6];
    int light = -1, sign = 0;
    int got = std::sscanf(line.c_str(),
                          "  WALL LEFT:%d RIGHT:%d MID:%d %f %f 0  TOP:%d %f %f 0  BOT:%d %f %f 0  "
                          "SIGN: %d 0.00 0.00 ADJOIN: %d MIRROR: %d WALK: %d FLAGS: %u 0 %u "
                          "LIGHT: %d",
                          &w.left, &w.right, &w.middle, &f[0], &f[1], &w.top, &f[2], &f[3],
                          &w.bottom, &f[4], &f[5], &sign, &w.adjoin, &w.mirror, &w.walk,
                          &w.firstFlags, &w.thirdFlags, &light);
    if (got != 18 || light != 0 || sign != -1) r.Problem("bad wall line \"" + line + "\"");
    s.walls.push_back(w);
  }
  r.Expect("");
}

}  // namespace

std::vector<std::string> CheckLevel(const std::string& text, LevFile* parsed) {
  std::vector<std::string> problems;
  LevFile file;
  Reader r(text, problems);
  for (const char* line :
       {"LEV 2.1", "#This file has been created by gorvex converter", "LEVELNAME SECBASE",
        "PALETTE secbase.pal", "MUSIC AVENGE.GMD", "PARALLAX 1024.0000 1024.0000", "", ""})
    r.Expect(line);
  int textures = r.Count("TEXTURES ");
  for (int i = 0; i < textures; ++i) {
    std::string line = r.Next();
    if (line.rfind(" TEXTURE: ", 0) != 0 || line.size() < 13 ||
        line.compare(line.size() - 3, 3, ".BM") != 0)
      r.Problem("bad texture line \"" + line + "\"");
    file.textures.push_back(line.substr(std::min<size_t>(line.size(), 10)));
  }
  r.Expect("");
  int sectors = r.Count("NUMSECTORS ");
  r.Expect("");
  file.sectors.resize(static_cast<size_t>(sectors));
  for (int s = 0; s < sectors && problems.size() < kMaxProblems; ++s)
    ReadSector(r, file.sectors[static_cast<size_t>(s)], s);
  if (!r.AtEnd()) r.Problem("text after the last sector");

  auto in = [](int v, int n) { return v >= 0 && v < n; };
  int textureCount = static_cast<int>(file.textures.size());
  for (const LevSector& s : file.sectors) {
    auto problem = [&](size_t w, const std::string& what) {
      if (problems.size() < kMaxProblems)
        problems.push_back("sector " + std::to_string(s.number) + " wall " + std::to_string(w) +
                           ": " + what);
    };
    if (!in(s.floorTexture, textureCount) || !in(s.ceilingTexture, textureCount))
      problem(0, "floor or ceiling texture out of range");
    for (size_t w = 0; w < s.walls.size(); ++w) {
      const LevWall& wall = s.walls[w];
      if (!in(wall.left, s.vertexCount) || !in(wall.right, s.vertexCount))
        problem(w, "vertex index out of range");
      if (!in(wall.middle, textureCount) || !in(wall.top, textureCount) ||
          !in(wall.bottom, textureCount))
        problem(w, "texture index out of range");
      if (wall.walk != wall.adjoin) problem(w, "WALK differs from ADJOIN");
      if (wall.adjoin == -1 || wall.mirror == -1) {
        if (wall.adjoin != wall.mirror) problem(w, "only one of ADJOIN and MIRROR is -1");
        continue;
      }
      if (!in(wall.adjoin, sectors)) {
        problem(w, "ADJOIN is not a sector");
        continue;
      }
      const LevSector& other = file.sectors[static_cast<size_t>(wall.adjoin)];
      if (!in(wall.mirror, static_cast<int>(other.walls.size()))) {
        problem(w, "MIRROR is not a wall of the adjoined sector");
        continue;
      }
      const LevWall& back = other.walls[static_cast<size_t>(wall.mirror)];
      if (back.adjoin != s.number || back.mirror != static_cast<int>(w))
        problem(w, "the mirrored wall does not point back");
    }
  }
  if (parsed) *parsed = std::move(file);
  return problems;
}

}  // namespace testing_support
