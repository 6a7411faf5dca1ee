/*
 * Turns a plain BM file into a SpritePictures with one cell, and such a SpritePictures back into
 * the file's bytes. UnpackBm settles the header's questions first and reads the pixels last, so
 * what it returns is complete. PackBm writes the same fields in the same order and computes
 * logSizeY anew.
 */
#include "pictures/bm_texture.h"

namespace pictures {

// Counts how often 2 can be doubled without passing height: 64 gives 6, 100 also gives 6 because
// 128 is too much, and 1 gives 0.
int LogSizeY(int32_t height, int32_t transparent) {
  if (transparent == kWeaponTransparent) return 0;
  int log = 0;
  while (log < 30 && (int64_t{2} << log) <= height) ++log;
  return log;
}

SpritePictures UnpackBm(const host::ByteView& file, const std::string& name) {
  auto header = file.Exact(0, kBmHeaderSize);
  if (!header || header->data()[0] != 'B' || header->data()[1] != 'M' || header->data()[2] != ' ' ||
      header->data()[3] != 0x1E)
    throw BadInput(name + ": not a BM file (it does not begin with \"BM \" and the byte 0x1E)");
  // The header's 32 bytes are known to be there, so the reads below dereference their results
  // unchecked.
  const host::ByteView& h = *header;
  const int32_t sizeX = *h.U16(4), sizeY = *h.U16(6), compressed = *h.U16(14);
  if (compressed != 0)
    throw BadInput(name + ": a compressed BM (Compressed " + std::to_string(compressed) +
                   ") holding 1 picture; only plain BMs are taken");
  // A picture of 1 x 1 passes as plain.
  if (sizeX == 1 && sizeY != 1)
    throw BadInput(name + ": a multiple BM (SizeX 1, SizeY " + std::to_string(sizeY) +
                   "), an animated texture or switch whose idemY gives " +
                   std::to_string(*h.U16(10)) + " pictures; only plain BMs are taken");
  if (sizeX == 0 || sizeY == 0)
    throw BadInput(name + ": the texture is " + std::to_string(sizeX) + " x " +
                   std::to_string(sizeY) + " pixels; a picture needs at least 1 either way");
  // The product is taken in 64 bits: 65535 x 65535 does not fit in an int32_t.
  auto pixels = file.Exact(kBmHeaderSize, int64_t{sizeX} * sizeY);
  if (!pixels)
    throw BadInput(name + ": the " + std::to_string(sizeX) + " x " + std::to_string(sizeY) +
                   " pixels run past the end of the file");
  SpritePictures texture;
  texture.kind = Kind::kBm;
  texture.texture = {*h.U16(8), *h.U16(10), *h.U8(12), static_cast<int32_t>(*h.U32(16))};
  CellPicture picture;
  picture.png = NumberedName("frame", 1);
  picture.compressed = false;
  picture.image = host::IndexedImage(sizeX, sizeY);
  FillFromBodyOrder(picture.image, pixels->data());
  texture.cells.push_back(std::move(picture));
  return texture;
}

std::vector<uint8_t> PackBm(const SpritePictures& texture) {
  const CellPicture& picture = texture.cells.at(0);
  const TextureFields& t = texture.texture;
  // UnpackBm would refuse such a file, so it is not made.
  if (picture.image.width == 1 && picture.image.height != 1)
    throw BadInput(picture.png + ": a texture 1 pixel wide and " +
                   std::to_string(picture.image.height) + " high would read as a multiple BM");
  std::vector<uint8_t> out = {'B', 'M', ' ', 0x1E};
  // Negative idemX and idemY must have been replaced by ApplyDefaultShifts before this: the cast
  // would write -1 as 65535.
  for (int32_t v : {picture.image.width, picture.image.height, t.idemX, t.idemY})
    host::PutU16(out, static_cast<uint16_t>(v));
  out.push_back(static_cast<uint8_t>(t.transparent));
  out.push_back(static_cast<uint8_t>(LogSizeY(picture.image.height, t.transparent)));
  host::PutU16(out, 0);
  host::PutU32(out, static_cast<uint32_t>(t.dataSize));
  // The fields so far take 20 bytes; this adds the 12 pad bytes, so that the body starts at offset
  // 32.
  out.resize(kBmHeaderSize, 0);
  const std::vector<uint8_t> body = BodyOrder(picture.image);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace pictures
