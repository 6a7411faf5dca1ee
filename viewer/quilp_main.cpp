#include "viewer/quilp_main.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "host/core/console.h"
#include "host/core/dos_files.h"
#include "host/core/file_info.h"
#include "host/core/game_files.h"
#include "host/core/program_main.h"
#include "host/core/run_error.h"
#include "host/core/stop_while_reading.h"
#include "host/core/version.h"
#include "host/video/machine.h"
#include "host/video/test_settings.h"
#include "host/video/video.h"
#include "sprite/cell_span.h"
#include "sprite/frame_walk.h"
#include "sprite/viewer_limits.h"
#include "sprite/wax_records.h"
#include "sys2file/sys2file.h"
#include "viewer/command_tail.h"
#include "viewer/display_loop.h"
#include "viewer/viewer_state.h"
#include "viewer/wax_index.h"

namespace viewer {

namespace {

// A message on the freshly cleared text screen, and a failure status.
[[noreturn]] void Refuse(const std::string& line) {
  // The message is printed here, so the stop carries no text, only exit status 1.
  host::Print(line + "\n");
  throw host::Stop{"", 1, host::StopStream::kStdout};
}

// What waxdump, kestrum and dfpng refuse, with their message and status: a record
// that the frame walk reaches outside the file, a cell's header first, in walk order.
void RefuseWhatTheToolsRefuse(const std::string& waxName, const host::ByteView& file) {
  const sprite::FrameList walk = sprite::ListFrames(file);
  auto refuse = [&](const sprite::OutsideRecord& record) {
    throw host::Failure(waxName + ": " + sprite::DescribeOutside(record));
  };
  for (int32_t pCell : sprite::DistinctCells(walk))
    if (sprite::CellSpanAt(file, pCell).status == sprite::CellSpan::Status::kHeaderOutside)
      refuse({sprite::RecordKind::kCell, pCell});
  if (walk.outside) refuse(*walk.outside);
}

}  // namespace

const char* const kQuilpUsage =
    "Usage: quilp NAME.WAX\n"
    "Shows the frames of a WAX sprite file on a 320x200 256-colour screen, with the\n"
    "palette BEMYPAL.PAL of the current directory.\n"
    "Keys: Up next frame, Down previous frame, F12 screenshot (QUILPnnn.PNG), Escape ends.\n";

std::string TitleLine() {
  return std::string("QUILP - WAX sprite viewer, dfkit ") + host::DfkitVersion();
}

bool LooksLikeFme(const std::vector<uint8_t>& file) {
  const host::ByteView view(file);
  const auto frame = sprite::ReadFrame(view, 0);
  if (!frame || frame->pCell != sprite::Frame::kSize) return false;
  const sprite::CellSpan span = sprite::CellSpanAt(view, frame->pCell);
  if (span.status != sprite::CellSpan::Status::kWhole) return false;
  // A cell of the game's own tools reaches 24 bytes past its own end; kestrum copies
  // those 24 bytes too.
  const int64_t copied = frame->pCell + span.wanted;
  const int64_t end =
      copied - (sprite::CountsFromHeader(view, frame->pCell, span.cell) ? sprite::Cell::kSize : 0);
  const int64_t size = static_cast<int64_t>(file.size());
  return end == size || copied == size;
}

int RunQuilp(int argc, char** argv) {
  QuilpState state;
  state.waxName = CommandTail(argc, argv);
  // Without a name there is nothing to show: the usage, before the check leaves its
  // log behind.
  if (state.waxName.empty()) {
    std::string usage = kQuilpUsage;
    usage.pop_back();  // the stop's text gets its line end when printed
    throw host::Stop{usage, 2, host::StopStream::kStderr};
  }

  const host::TestSettings settings = host::ReadTestSettings();
  std::unique_ptr<host::Video> video = host::OpenVideo(settings);
  const sys2file::SystemCheck check =
      sys2file::CheckSystem(*video, host::QueryMachine(video->DisplayAvailable(), settings.machine),
                            sys2file::Verdict::kStopOnFailure);
  if (!video->DisplayAvailable()) throw sys2file::NoDisplay();
  if (!check.passed) return 1;
  host::ClearScreen();

  if (sys2file::FileExists(state.waxName) == 0) {
    if (host::IsDirectory(host::ResolveDosName(state.waxName)))
      Refuse(state.waxName + " is a directory, not a WAX file");
    Refuse(state.waxName + " does not exist");
  }
  if (sys2file::FileExists(host::kPaletteFileName) == 0)
    Refuse(std::string(host::kPaletteFileName) + " does not exist");

  host::InFile palette;
  if (host::FileResult opened = palette.Open(host::kPaletteFileName); !opened)
    throw host::Failure(std::string("cannot read ") + host::kPaletteFileName +
                        host::ReasonText(opened.error));
  const std::vector<uint8_t> paletteBytes = palette.ReadZeroFilled(0, state.paletteBlock.size());
  std::copy(paletteBytes.begin(), paletteBytes.end(), state.paletteBlock.begin());
  palette.Close();

  const auto file = host::ReadWholeFile(state.waxName);
  if (!file)
    throw host::Failure("cannot read " + state.waxName + host::ReadProblemText(state.waxName));
  if (LooksLikeFme(*file))
    Refuse(state.waxName + " is an FME file (a single frame), not a WAX file");
  RefuseWhatTheToolsRefuse(state.waxName, host::ByteView(*file));
  if (auto beyond = sprite::BeyondViewerIndex(host::ByteView(*file)))
    std::fprintf(stderr, "quilp: %s: %s\n", state.waxName.c_str(),
                 sprite::DescribeBeyondViewerIndex(*beyond).c_str());
  {
    const size_t copied = std::min<size_t>(file->size(), kFileBytes);
    const std::vector<int32_t> fileLongs = LoadFileLongs(host::ByteView(file->data(), copied));
    std::string limit;
    if (!IndexWax(state, fileLongs, &limit)) {
      // The stop as the DOS viewer's, the file named, and which of its limits it met.
      host::Stop stop =
          host::NamingFile(host::Stop{host::RunErrorText(host::RunError::kSubscriptOutOfRange),
                                      static_cast<int>(host::RunError::kSubscriptOutOfRange)},
                           state.waxName);
      stop.text += "\nquilp: " + state.waxName + ": " + limit;
      throw stop;
    }
  }

  RunDisplayLoop(state, *video);
  video->SetTextMode();
  host::Print(TitleLine() + "\n");
  return 0;
}

}  // namespace viewer
