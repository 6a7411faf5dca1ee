#include "level/sector_loops.h"

namespace level {

const SectorLoops& SectorLoopWalker::Walk(const LevSector& s) {
  SectorLoops& out = loops_;
  out.vertices.clear();
  out.starts.clear();
  out.closed = true;
  out.openWall = out.openVertex = -1;
  const size_t nv = s.vertices.size(), nw = s.walls.size();
  for (size_t w = 0; w < nw; ++w) {
    const LevWall& wall = s.walls[w];
    if (wall.left < 0 || wall.right < 0 || static_cast<size_t>(wall.left) >= nv ||
        static_cast<size_t>(wall.right) >= nv) {
      out.closed = false;
      out.openWall = static_cast<int>(w);
      return out;
    }
  }
  auto ends = [&](size_t w) {
    return std::pair{static_cast<size_t>(s.walls[w].left), static_cast<size_t>(s.walls[w].right)};
  };
  first_.assign(nv + 1, 0);
  for (size_t w = 0; w < nw; ++w) {
    auto [a, b] = ends(w);
    ++first_[a + 1];
    ++first_[b + 1];
  }
  for (size_t v = 0; v < nv; ++v) first_[v + 1] += first_[v];
  at_.resize(2 * nw);
  cursor_.assign(first_.begin(), first_.end() - 1);
  for (size_t w = 0; w < nw; ++w) {
    auto [a, b] = ends(w);
    at_[cursor_[a]++] = w;
    at_[cursor_[b]++] = w;
  }
  // Each vertex's cursor only moves forward, so the walk is linear in the walls.
  cursor_.assign(first_.begin(), first_.end() - 1);
  used_.assign(nw, 0);
  for (size_t i = 0; i < nw; ++i) {
    if (used_[i]) continue;
    const size_t start = ends(i).first;
    out.starts.push_back(out.vertices.size());
    out.vertices.push_back(static_cast<int>(start));
    size_t v = start, w = i;
    for (;;) {
      used_[w] = 1;
      auto [a, b] = ends(w);
      v = a == v ? b : a;
      out.vertices.push_back(static_cast<int>(v));
      if (v == start) break;
      size_t& k = cursor_[v];
      while (k < first_[v + 1] && used_[at_[k]]) ++k;
      if (k == first_[v + 1]) {
        out.vertices.resize(out.starts.back());
        out.starts.pop_back();
        out.closed = false;
        out.openWall = static_cast<int>(w);
        out.openVertex = static_cast<int>(v);
        break;
      }
      w = at_[k];
    }
    if (!out.closed) break;
  }
  out.starts.push_back(out.vertices.size());
  return out;
}

bool SectorContains(const LevSector& s, double x, double z) {
  const size_t nv = s.vertices.size();
  bool inside = false;
  for (const LevWall& w : s.walls) {
    if (w.left < 0 || w.right < 0 || static_cast<size_t>(w.left) >= nv ||
        static_cast<size_t>(w.right) >= nv)
      continue;
    const LevVertex& a = s.vertices[static_cast<size_t>(w.left)];
    const LevVertex& b = s.vertices[static_cast<size_t>(w.right)];
    // The wall crosses the line through the point parallel to X, right of the point.
    if ((a.z > z) != (b.z > z) && x < a.x + (z - a.z) * (b.x - a.x) / (b.z - a.z)) inside = !inside;
  }
  return inside;
}

}  // namespace level
