// Opens the window display, draws a known picture and keeps it on the screen until a
// screenshot has been taken: the program half of the window check (window_check.sh).
//   window_check DIR   writes DIR/expected.png (the framebuffer), then DIR/ready once
//                      the picture is shown; ends when DIR/done appears (or after 30 s)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "host/core/program_main.h"
#include "host/video/test_settings.h"
#include "host/video/video.h"

namespace {

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// Boxes of 16 palette colours on a grey background, a one-pixel frame on the screen's
// edges and a line of text: edges, colours and the two scalings all show.
void DrawPicture(host::Screen& s) {
  uint8_t rgb[3 * 32];
  for (int i = 0; i < 16; ++i) {
    rgb[i * 3] = static_cast<uint8_t>((i & 1) ? 63 : (i & 8) ? 21 : 0);
    rgb[i * 3 + 1] = static_cast<uint8_t>((i & 2) ? 63 : (i & 8) ? 21 : 0);
    rgb[i * 3 + 2] = static_cast<uint8_t>((i & 4) ? 63 : (i & 8) ? 42 : 0);
  }
  for (int i = 16; i < 32; ++i) rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = 32;
  host::SetPaletteRange(s, 0, 31, rgb, sizeof rgb);
  host::FillScreen(s, 16);
  for (int i = 0; i < 16; ++i) {
    const int x = 20 + (i % 8) * 36, y = 30 + (i / 8) * 60;
    host::FilledBox(s, 1, static_cast<uint8_t>(i), x + 23, y + 39, x, y);
  }
  host::FilledBox(s, 1, 15, -10, -10, 400, 0);
  host::FilledBox(s, 1, 15, -10, 199, 400, 250);
  host::FilledBox(s, 1, 15, 0, 0, 0, 199);
  host::FilledBox(s, 1, 15, 319, 0, 319, 199);
  host::DrawText(s, 1, 14, 1, "dfkit window check 320x200", 56, 164);
}

}  // namespace

int main(int argc, char** argv) {
  host::ProgramMain(
      argc, argv, "window_check", "usage: window_check DIR\n", [](int argc, char** argv) {
        if (argc != 2) throw host::Stop{"usage: window_check DIR", 2, host::StopStream::kStderr};
        const std::string dir = argv[1];
        std::unique_ptr<host::Video> display = host::OpenVideo(host::ReadTestSettings());
        host::Video& video = *display;
        if (!video.DisplayAvailable()) throw host::Failure("no display to open a window on");
        video.SetGraphicsMode();
        DrawPicture(video.screen());
        if (!host::WriteScreenPng(video.screen(), dir + "/expected.png"))
          throw host::Failure("cannot write " + dir + "/expected.png");
        video.WaitRetraces(2);
        if (std::FILE* f = std::fopen((dir + "/ready").c_str(), "w")) std::fclose(f);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!Exists(dir + "/done") && std::chrono::steady_clock::now() < give_up) {
          video.WaitRetraces(7);
          if (video.PollKey()) break;  // the window was closed
        }
        video.SetTextMode();
        return 0;
      });
}
