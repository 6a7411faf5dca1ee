#include "wadlevel/bm_names.h"

#include <algorithm>
#include <tuple>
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
  // Each name first holds its base; a base that only one name has is that name's file.
  std::unordered_map<std::string, int> bases;
  bases.reserve(walls.size() + flats.size());
  auto add = [&](const std::vector<std::string>& names, auto& files) {
    files.reserve(names.size());
    for (const std::string& name : names) {
      auto [it, added] = files.try_emplace(host::UpperAscii(name));
      if (!added) continue;
      it->second = DosBaseName(it->first);
      ++bases[it->second];
    }
  };
  add(walls, walls_);
  add(flats, flats_);
  struct Claim {
    int rank;
    const std::string* name;
    SurfaceKind kind;
    std::string* file;
    bool operator<(const Claim& o) const {
      return std::tie(rank, *name, kind) < std::tie(o.rank, *o.name, o.kind);
    }
  };
  std::vector<Claim> clashes;
  for (SurfaceKind kind : {SurfaceKind::kWall, SurfaceKind::kFlat})
    for (auto& [name, file] : kind == SurfaceKind::kWall ? walls_ : flats_) {
      std::string plain = file + std::string(kExtension);
      if (bases[file] == 1 && gob::WhyNotDosName(plain).empty()) {
        file = std::move(plain);
      } else {
        const int rank = (file != name ? 2 : 0) + (kind == SurfaceKind::kFlat ? 1 : 0);
        clashes.push_back({rank, &name, kind, &file});
      }
    }
  // The names that share a base, in the order of who keeps the plain name. Their marks
  // hold a '~', so they can only meet each other's.
  std::sort(clashes.begin(), clashes.end());
  std::unordered_set<std::string> taken;
  auto free = [&](const std::string& file) {
    return !taken.count(file) && gob::WhyNotDosName(file).empty();
  };
  for (const Claim& claim : clashes) {
    const std::string base = *claim.file;
    std::string file = base + std::string(kExtension);
    for (int n = 1; !free(file); ++n) {
      const std::string mark = "~" + std::to_string(n);
      file = base.substr(0, std::min(base.size(), kBaseSize - mark.size())) + mark +
             std::string(kExtension);
    }
    taken.insert(file);
    *claim.file = std::move(file);
  }
}

std::string BmNames::Of(SurfaceKind kind, std::string_view doomName) const {
  const auto& names = kind == SurfaceKind::kWall ? walls_ : flats_;
  auto it = names.find(host::UpperAscii(doomName));
  return it == names.end() ? std::string() : it->second;
}

}  // namespace wadlevel
