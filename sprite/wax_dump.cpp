/*
 * Prints a WAX file by handing a visitor to the frame walk, which calls back for the header and
 * then for actions, sequences and frames. The Enter callbacks show a link's offset and pause; the
 * callback that follows prints the record's fields. Cells are read and printed by the frame
 * callback itself, so a stop has two possible sources: a record the walk met outside the file, or
 * a cell that callback could not read. DumpWax joins the two into one answer.
 */
#include "sprite/wax_dump.h"

#include <cstdio>
#include <string>

#include "host/core/console.h"

namespace sprite {
namespace {

std::string Num(int64_t v) {
  return std::to_string(v);
}

std::string Hex(int32_t v) {
  char buf[16];
  // The cast keeps the bit pattern, so 26 prints as 0x001a and -1 as 0xffffffff; that is at most
  // 10 characters and the end zero, within the 16 of buf.
  std::snprintf(buf, sizeof buf, "0x%04x", static_cast<uint32_t>(v));
  return buf;
}

class Dumper : public FrameWalkVisitor {
 public:
  std::optional<OutsideRecord> failure;
  // Borrowed, and set before the walk starts, since VisitFrame dereferences it.
  const host::ByteView* file = nullptr;
  // A pause waits for a key only when someone reads the screen and can press one: a
  // dump sent to a file or a pipe from a terminal runs through.
  bool pauses = host::StdinIsTerminal() && host::StdoutIsTerminal();

  void WaitKey() {
    if (pauses) host::WaitKey();
  }
  void Pause() {
    WaitKey();
    host::ClearScreen();
  }

  void Header(const WaxHeader& h) override {
    host::Print("\tWaxHeader:\nversion: " + Num(h.version) + "\nnseqs: " + Num(h.nSeqs) +
                "\nnframes: " + Num(h.nFrames) + "\nncells: " + Num(h.nCells) +
                "\nxScale: " + Num(h.xScale) + "\nyScale: " + Num(h.yScale) +
                "\nextraLight: " + Num(h.extraLight) + "\npad4: " + Num(h.pad4));
  }
  void EnterAction(int slot, int32_t offset) override {
    host::Print("\napWax [" + Num(slot) + "]: " + Num(offset) +
                "\n\nPress a key to continue to Wax " + Num(slot) + "...");
    Pause();
  }
  void Action(int, const Wax& w) override {
    host::Print("\tWax:\nworldWidth: " + Num(w.worldWidth) +
                "\nworldHeight: " + Num(w.worldHeight) + "\nframeRate: " + Num(w.frameRate) +
                "\nnFrames: " + Num(w.nFrames) + "\npad2: " + Num(w.pad2) +
                "\npad3: " + Num(w.pad3) + "\npad4: " + Num(w.pad4));
  }
  void EnterSeq(int slot, int32_t offset) override {
    host::Print("\napSeq[" + Num(slot) + "]: " + Num(offset) + "\nPress a key to continue to Seq " +
                Num(slot) + "...");
    Pause();
  }
  void Sequence(int, const Seq& s) override {
    host::Print("\tSeq:\npad1: " + Num(s.pad1) + "\npad2: " + Num(s.pad2) +
                "\npad3: " + Num(s.pad3) + "\npad4: " + Num(s.pad4));
  }
  void EnterFrame(int slot, int32_t offset) override {
    host::Print("\napFrame[" + Num(slot) + "]: " + Num(offset) +
                "\nPress a key to continue to Frame " + Num(slot) + "...");
    Pause();
  }
  bool VisitFrame(int, int slot, const Frame& f) override {
    host::Print("\tFrame " + Num(slot) + ":\nxShift: " + Num(f.xShift) +
                "\nyShift: " + Num(f.yShift) + "\nflip: " + Num(f.flip) +
                "\npCell: " + Num(f.pCell) + "\nunitwidth: " + Num(f.unitwidth) +
                "\nunitheight: " + Num(f.unitheight) + "\npad3: " + Num(f.pad3) +
                "\npad4: " + Num(f.pad4) + "\nPress a key to continue to Cell...");
    Pause();
    auto cell = ReadCell(*file, f.pCell);
    if (!cell) {
      // The bool result can only stop the walk, so the record that caused the stop is kept here
      // for DumpWax.
      failure = OutsideRecord{RecordKind::kCell, f.pCell};
      return false;
    }
    host::Print("\tCell:\nwidth: " + Num(cell->width) + "\nheight: " + Num(cell->height) +
                "\ncompression: " + Num(cell->compression) + "\nsize: " + Num(cell->size) +
                "\naOffsets: " + Hex(cell->aOffsets) + "\npad1: " + Num(cell->pad1));
    // No clearing here: the cell stays on the screen while the next prompt is printed below it,
    // and that prompt's Pause clears both.
    WaitKey();
    return true;
  }
};

}  // namespace

std::optional<OutsideRecord> DumpWax(const host::ByteView& file) {
  Dumper dumper;
  dumper.file = &file;
  WalkResult result = WalkFrames(file, dumper);
  if (result.outside) return result.outside;
  return dumper.failure;
}

}  // namespace sprite
