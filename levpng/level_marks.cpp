#include "levpng/level_marks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "levpng/glyph_label.h"

namespace levpng {
namespace {

// The logics of pick-ups that a DOOM map's keys, ammunition, health, armour and weapons
// become, besides those that start with ITEM.
constexpr std::string_view kItemLogics[] = {"RED",     "YELLOW",     "BLUE",   "ENERGY",
                                            "POWER",   "PLASMA",     "MEDKIT", "SHIELD",
                                            "AUTOGUN", "CONCUSSION", "CANNON"};

bool IsItem(std::string_view logic) {
  return logic.substr(0, 4) == "ITEM" ||
         std::find(std::begin(kItemLogics), std::end(kItemLogics), logic) != std::end(kItemLogics);
}

void SetColour(cairo_t* cr, uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                       (rgb & 0xff) / 255.0);
}

// An arrow of size r centred on (x, y), pointing at yaw degrees clockwise from up.
void Arrow(cairo_t* cr, double x, double y, double yaw, double r) {
  const double a = yaw * std::numbers::pi / 180;
  auto at = [&](double forward, double side) {
    cairo_line_to(cr, x + forward * std::sin(a) + side * std::cos(a),
                  y - forward * std::cos(a) + side * std::sin(a));
  };
  cairo_new_sub_path(cr);
  at(r, 0);
  at(-r * 0.7, r * 0.7);
  at(-r * 0.3, 0);
  at(-r * 0.7, -r * 0.7);
  cairo_close_path(cr);
}

void Dot(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
}

std::string Counted(size_t n, const std::string& what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

LevelMarks MarksOf(const level::LevLevel& level, const level::ObjectFile* objects,
                   const level::InfFile* scripts) {
  LevelMarks marks;
  if (objects)
    for (const level::LevelObject& o : objects->objects) {
      if (o.logics.empty()) continue;
      const std::string& logic = o.logics.front().value;
      if (logic == "PLAYER") {
        if (marks.hasPlayer) continue;
        marks.hasPlayer = true;
        marks.player = {o.x, o.z};
        marks.playerYaw = o.yaw;
      } else {
        (IsItem(logic) ? marks.items : marks.enemies).push_back({o.x, o.z});
      }
    }
  if (scripts)
    for (const level::InfItem& item : scripts->items) {
      bool ends = false;
      for (const level::InfClass& c : item.classes)
        for (const level::InfMessage& m : c.messages) ends = ends || m.goal.has_value();
      if (!ends) continue;
      for (size_t s = 0; s < level.sectors.size(); ++s)
        if (level.sectors[s].name == item.name &&
            std::find(marks.exitSectors.begin(), marks.exitSectors.end(), static_cast<int>(s)) ==
                marks.exitSectors.end())
          marks.exitSectors.push_back(static_cast<int>(s));
    }
  return marks;
}

void DrawMarks(cairo_t* cr, const MapLayout& layout, const LevelMarks& marks, int size) {
  const double r = std::max(2.0, size / 256.0);
  SetColour(cr, kItemColour);
  for (const MapPoint& p : marks.items) Dot(cr, layout.PixelX(p.x), layout.PixelY(p.z), r * 0.7);
  cairo_fill(cr);
  SetColour(cr, kEnemyColour);
  for (const MapPoint& p : marks.enemies) Dot(cr, layout.PixelX(p.x), layout.PixelY(p.z), r);
  cairo_fill(cr);
  if (marks.hasPlayer) {
    SetColour(cr, kPlayerColour);
    Arrow(cr, layout.PixelX(marks.player.x), layout.PixelY(marks.player.z), marks.playerYaw,
          r * 2.5);
    cairo_fill(cr);
  }

  // The key: one line a kind of mark present.
  const int k = layout.labelPixel;
  const int line = GlyphLabelHeight(k) + 2 * k;
  int y = layout.margin / 2;
  const double x = layout.margin / 2.0 + r * 2.5;
  auto entry = [&](uint32_t colour, const std::string& text, auto symbol) {
    SetColour(cr, colour);
    symbol(x, y + line / 2.0);
    cairo_fill(cr);
    DrawGlyphLabel(cr, text, static_cast<int>(x + r * 3.5), y + k, k);
    y += line;
  };
  if (marks.hasPlayer)
    entry(kPlayerColour, "player", [&](double cx, double cy) { Arrow(cr, cx, cy, 90, r * 2); });
  if (!marks.enemies.empty())
    entry(kEnemyColour, "enemy", [&](double cx, double cy) { Dot(cr, cx, cy, r); });
  if (!marks.items.empty())
    entry(kItemColour, "item", [&](double cx, double cy) { Dot(cr, cx, cy, r * 0.7); });
  if (!marks.exitSectors.empty())
    entry(kExitSectorColour, "exit", [&](double cx, double cy) {
      cairo_rectangle(cr, cx - r * 1.5, cy - r * 1.5, r * 3, r * 3);
    });
}

std::string MarksSummary(const LevelMarks& marks) {
  const size_t enemies = marks.enemies.size();
  return std::string(marks.hasPlayer ? "player, " : "no player, ") + std::to_string(enemies) +
         (enemies == 1 ? " enemy, " : " enemies, ") + Counted(marks.items.size(), "item") + ", " +
         Counted(marks.exitSectors.size(), "exit sector");
}

}  // namespace levpng
