/*
 * Loads a PAC file piece by piece into the shared Player record. OpenPac has to succeed first: it
 * leaves the open file, its length, the header fields and the read position that the other calls
 * use. Each readFrame call then takes one record from that position and moves it on, while
 * ReadPacPalette reads the tail of the file and leaves the position alone.
 */
#include "player/pac_file.h"

#include <algorithm>

#include "host/core/byte_reader.h"
#include "host/core/run_error.h"
#include "host/core/stop_while_reading.h"

namespace player {

std::string PacFileName(int fileNumber) {
  return std::to_string(fileNumber) + ".PAC";
}

bool OpenPac(Player& player, int fileNumber) {
  player.pacFileName = PacFileName(fileNumber);
  if (!player.pacFile.Open(player.pacFileName)) return false;
  player.pacLength = player.pacFile.Size();
  auto head = player.pacFile.ReadZeroFilled(0, kFirstRecordOffset);
  host::ByteView view(head);
  std::copy_n(head.begin(), player.pacName.size(), player.pacName.begin());
  player.frameCount = *view.I16(17);
  player.readPosition = kFirstRecordOffset;
  return true;
}

std::array<uint8_t, kPaletteBytes> ReadPacPalette(const Player& player) {
  // Without this test the read below would start before the file: a length of 700 gives position
  // -68.
  if (player.pacLength < kPaletteBytes)
    host::WhileReading(player.pacFileName,
                       [] { host::RunTimeStop(host::RunError::kBadRecordNumber); });
  auto bytes = player.pacFile.ReadZeroFilled(player.pacLength - kPaletteBytes, kPaletteBytes);
  std::array<uint8_t, kPaletteBytes> palette{};
  std::copy(bytes.begin(), bytes.end(), palette.begin());
  return palette;
}

namespace {

int ReadFrameRecord(Player& player) {
  constexpr size_t kFieldBytes = 14;
  auto fields = player.pacFile.ReadZeroFilled(player.readPosition, kFieldBytes);
  host::ByteView view(fields);
  int16_t slot = *view.I16(0);
  // Checked before the slot is used as an index. Slot 0 would fit the array, but is refused too.
  if (slot < 1 || slot > kFrameSlots) host::RunTimeStop(host::RunError::kSubscriptOutOfRange);
  FrameSlot& entry = player.frameSlots[slot];
  entry.offsetY = *view.I16(2);
  entry.frameHeight = *view.I16(4);
  entry.offsetX = *view.I16(6);
  entry.frameWidth = *view.I16(8);
  entry.blockWords = *view.I32(10);

  const int32_t n = entry.blockWords;
  if (n < 0) host::RunTimeStop(host::RunError::kSubscriptOutOfRange);
  if (n > kMaxBlockWords) host::RunTimeStop(host::RunError::kIllegalFunctionCall);
  // The extra word stays 0 and is left out when the block is drawn, so N = 0 still gives a valid
  // buffer of one word.
  player.blockBuffer.assign(static_cast<size_t>(n) + 1, 0);
  const size_t dataBytes = 2 * static_cast<size_t>(n) + 2;
  auto data = player.pacFile.ReadZeroFilled(player.readPosition + kFieldBytes, dataBytes);
  for (int32_t i = 0; i < n; ++i) player.blockBuffer[i] = host::LoadU16(&data[2 * i]);
  // The step counts the unused last word as well: N = 100 gives 202 + 14 = 216 bytes, even where
  // the file ended earlier.
  player.readPosition += static_cast<int64_t>(dataBytes) + kFieldBytes;
  return slot;
}

}  // namespace

int readFrame(Player& player) {
  return host::WhileReading(player.pacFileName, [&player] { return ReadFrameRecord(player); });
}

}  // namespace player
