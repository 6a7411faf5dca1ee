#include "wadlevel/texture_sources.h"

#include "host/core/text.h"
#include "wad/flats.h"

namespace wadlevel {

TextureSources::TextureSources(std::vector<const wad::WadDirectory*> wads)
    : wads_(std::move(wads)) {
  for (const wad::WadDirectory* w : wads_) {
    auto& flats = flats_.emplace_back();
    for (const wad::LumpEntry* e : wad::FlatEntries(w->Entries()))
      flats[host::UpperAscii(e->name)] = e;
  }
}

TextureSources::Lump TextureSources::FindLump(std::string_view name) const {
  const std::string upper = host::UpperAscii(name);
  for (const wad::WadDirectory* w : wads_)
    if (const wad::LumpEntry* e = w->Find(upper)) return {w, e};
  return {};
}

TextureSources::Lump TextureSources::FindFlat(std::string_view name) const {
  const std::string upper = host::UpperAscii(name);
  for (size_t i = 0; i < wads_.size(); ++i)
    if (auto it = flats_[i].find(upper); it != flats_[i].end()) return {wads_[i], it->second};
  return {};
}

std::vector<std::string> TextureSources::FlatNames() const {
  std::vector<std::string> names;
  for (const auto& flats : flats_)
    for (const auto& [name, entry] : flats) names.push_back(name);
  return names;
}

std::string TextureSources::WadNames() const {
  std::string out;
  for (const wad::WadDirectory* w : wads_) out += (out.empty() ? "" : ", ") + w->Name();
  return out;
}

}  // namespace wadlevel
