// The fault of a WAD picture lump (PLAYPAL, PNAMES, TEXTURE1/2, a patch, a flat): the
// lump's name and what is wrong with it. The readers see only the lump's bytes; whoever
// looked the lump up adds the WAD's name with InWad. what() is "LUMP: fault", or
// "WAD: LUMP: fault", as LumpError's.
#pragma once

#include <stdexcept>
#include <string>

namespace wad {

class PictureError : public std::runtime_error {
 public:
  PictureError(std::string lump, std::string fault)
      : PictureError({}, std::move(lump), std::move(fault)) {}
  PictureError(std::string wad, std::string lump, std::string fault)
      : std::runtime_error((wad.empty() ? "" : wad + ": ") + lump + ": " + fault),
        wad_(std::move(wad)),
        lump_(std::move(lump)),
        fault_(std::move(fault)) {}
  // The same fault, found in the lump of that WAD.
  PictureError InWad(const std::string& wad) const { return PictureError(wad, lump_, fault_); }

  const std::string& Wad() const { return wad_; }
  const std::string& Lump() const { return lump_; }
  const std::string& Fault() const { return fault_; }

 private:
  std::string wad_, lump_, fault_;
};

}  // namespace wad
