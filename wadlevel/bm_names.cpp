#include "wadlevel/bm_names.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "gob/gob_names.h"
#include "host/core/text.h"

namespace wadlevel {
namespace {

constexpr size_t kBaseSize = 8;
constexpr std::string_view kExtension = ".BM";

}  // namespace

const char* SurfaceKindName(SurfaceKind kind) {
  return kind == SurfaceKind::kWall ? "texture" : "flat";
}

std::string DosBaseName(std::string_view doomName) {
  std::string base = host::UpperAscii(doomName.substr(0, std::min(doomName.size(), kBaseSize)));
  for (char& c : base)
    if (c == '~' || !gob::IsDosNameCharacter(c)) c = '_';
  return base.empty() ? "_" : base;
}

BmNames::BmNames(const std::vector<std::string>& walls, const std::vector<std::string>& flats) {
  struct Claim {
    int rank;
    std::string name;
    SurfaceKind kind;
    bool operator<(const Claim& o) const {
      return rank != o.rank ? rank < o.rank : name != o.name ? name < o.name : kind < o.kind;
    }
  };
  std::set<Claim> claims;
  auto add = [&](const std::vector<std::string>& names, SurfaceKind kind) {
    for (const std::string& name : names) {
      const std::string upper = host::UpperAscii(name);
      const bool changed = DosBaseName(upper) != upper;
      claims.insert({(changed ? 2 : 0) + (kind == SurfaceKind::kFlat ? 1 : 0), upper, kind});
    }
  };
  add(walls, SurfaceKind::kWall);
  add(flats, SurfaceKind::kFlat);
  std::unordered_set<std::string> taken = {std::string(kMissingBmName)};
  auto free = [&](const std::string& file) {
    return !taken.count(file) && gob::WhyNotDosName(file).empty();
  };
  for (const Claim& claim : claims) {
    const std::string base = DosBaseName(claim.name);
    std::string file = base + std::string(kExtension);
    for (int n = 1; !free(file); ++n) {
      const std::string mark = "~" + std::to_string(n);
      file = base.substr(0, std::min(base.size(), kBaseSize - mark.size())) + mark +
             std::string(kExtension);
    }
    taken.insert(file);
    (claim.kind == SurfaceKind::kWall ? walls_ : flats_)[claim.name] = file;
  }
}

std::string BmNames::Of(SurfaceKind kind, std::string_view doomName) const {
  const auto& names = kind == SurfaceKind::kWall ? walls_ : flats_;
  auto it = names.find(host::UpperAscii(doomName));
  return it == names.end() ? std::string() : it->second;
}

}  // namespace wadlevel
