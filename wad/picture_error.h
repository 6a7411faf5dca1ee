// The fault of a WAD picture lump (PLAYPAL, PNAMES, TEXTURE1/2, a patch, a flat): the
// lump's name and what is wrong with it. The readers see only the lump's bytes; whoever
// looked the lump up adds the WAD's name.
#pragma once

#include <stdexcept>
#include <string>

namespace wad {

class PictureError : public std::runtime_error {
 public:
  PictureError(std::string lump, std::string fault)
      : std::runtime_error(lump + ": " + fault), lump_(std::move(lump)), fault_(std::move(fault)) {}
  const std::string& lump() const { return lump_; }
  const std::string& fault() const { return fault_; }

 private:
  std::string lump_, fault_;
};

}  // namespace wad
