#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <string>
#include <thread>

#include "host/core/console.h"
#include "host/core/exit_hooks.h"
#include "host/core/program_main.h"
#include "host/video/display_base.h"
#include "host/video/window_picture.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

// The VGA's 320x200 mode refreshes at 70.086 Hz; a vertical retrace begins every
// period, counted from the moment the display was opened.
constexpr std::chrono::duration<double> kRetracePeriod{1.0 / 70.086};
// One iteration of the idle loop: 20000 of them make the pause of about a second that
// the player's page pause was measured in.
constexpr std::chrono::microseconds kIdleIteration{50};
// Longest sleep between looks at the window's events while waiting.
constexpr std::chrono::milliseconds kEventSlice{10};

// The BIOS code of a key that has no character: minus its scan code. Characters come
// from text input events, so that the keyboard layout and shift apply.
std::optional<int> ExtendedOrControlKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_ESCAPE:
      return kKeyEscape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kKeyEnter;
    case SDLK_TAB:
      return kKeyTab;
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_UP:
      return kKeyUp;
    case SDLK_DOWN:
      return kKeyDown;
    case SDLK_LEFT:
      return kKeyLeft;
    case SDLK_RIGHT:
      return kKeyRight;
    case SDLK_HOME:
      return -71;
    case SDLK_PAGEUP:
      return -73;
    case SDLK_END:
      return -79;
    case SDLK_PAGEDOWN:
      return -81;
    case SDLK_INSERT:
      return -82;
    case SDLK_DELETE:
      return -83;
    case SDLK_F11:
      return -133;
    case SDLK_F12:
      return kKeyF12;
    default:
      break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return -(59 + static_cast<int>(sym - SDLK_F1));
  return std::nullopt;
}

// Whether the renderer draws without a graphics processor: SDL's software renderer, or
// OpenGL through a rasterizer that runs on the processor (as on a virtual X server).
// The window is then drawn through its own surface, which costs far less than
// software GL.
bool DrawsInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
  if ((info.flags & SDL_RENDERER_ACCELERATED) == 0) return true;
  if (std::string(info.name).rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* text = getString(kGlRenderer);
  if (text == nullptr) return false;
  const std::string name(reinterpret_cast<const char*>(text));
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (name.find(software) != std::string::npos) return true;
  return false;
}

class WindowDisplay;
WindowDisplay* open_display = nullptr;

class WindowDisplay : public DisplayBase {
 public:
  explicit WindowDisplay(const TestSettings& settings)
      : DisplayBase(settings), start_(Clock::now()) {}
  ~WindowDisplay() override {
    CloseWindow();
    if (open_display == this) open_display = nullptr;
  }

  bool DisplayAvailable() override { return true; }

  void SetGraphicsMode() override {
    FillScreen(screen_, 0);
    closed_ = false;
    keys_.clear();
    if (window_ == nullptr) OpenWindow();
    Present();
  }

  void SetTextMode() override {
    CloseWindow();
    ClearScreen();
  }

  void WaitRetraces(int32_t n) override {
    if (n <= 0) return;
    retraces_ += n;
    Present();
    const auto sinceStart = std::chrono::duration<double>(Clock::now() - start_);
    const auto passed = static_cast<int64_t>(sinceStart / kRetracePeriod);
    SleepUntil(start_ + std::chrono::duration_cast<Clock::duration>(kRetracePeriod * (passed + n)));
  }

  void IdleLoop(int64_t n) override {
    if (n <= 0) return;
    idle_ += n;
    Present();
    // A day at most, so that the deadline cannot overflow.
    SleepUntil(Clock::now() + kIdleIteration * std::min<int64_t>(n, 1728000000));
  }

  int WaitKey() override {
    Present();
    Capture();
    for (;;) {
      Pump();
      if (closed_ || window_ == nullptr) return kKeyEscape;
      if (Scripted()) return Script().NextForWait();
      if (!keys_.empty()) return PopKey();
      if (exposed_) Present();
      SDL_WaitEventTimeout(nullptr, 100);
    }
  }

  std::optional<int> PollKey() override {
    Pump();
    // The player draws its grid pages without waits: show them as they grow.
    if (exposed_ || Clock::now() - lastPresent_ >= kRetracePeriod) Present();
    if (closed_) return kKeyEscape;
    if (Scripted()) return Script().NextForPoll();
    if (keys_.empty()) return std::nullopt;
    return PopKey();
  }

  void DiscardKeys(int n) override {
    Pump();
    for (int i = 0; i < n && !keys_.empty(); ++i) keys_.pop_front();
  }

  // Exit hook: the window goes at every way out, and SDL with it.
  static void CloseAll() {
    if (open_display != nullptr) open_display->CloseWindow();
    open_display = nullptr;
    SDL_Quit();
  }

 private:
  int PopKey() {
    const int k = keys_.front();
    keys_.pop_front();
    return k;
  }

  void OpenWindow() {
    int factor = 2;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      // The largest whole factor whose 4:3 picture fits nine tenths of the desktop.
      factor = std::clamp(std::min(usable.w * 9 / 10 / 320, usable.h * 9 / 10 / 240), 1, 4);
    }
    CreateWindow(factor);
    if (!software_known_) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
      software_ = renderer_ == nullptr || DrawsInSoftware(renderer_);
      software_known_ = true;
      if (software_) {
        // A window that had a GL renderer is made anew for its surface.
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        CreateWindow(factor);
      }
    }
    if (!software_) StartRenderer();
  }

  // The renderer and the texture of the framebuffer; renderer_ may be made already.
  void StartRenderer() {
    if (renderer_ == nullptr)
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
    if (renderer_ == nullptr)
      throw Failure(std::string("cannot draw in the window: ") + SDL_GetError());
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
    if (frame_ == nullptr)
      throw Failure(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
  }

  void CreateWindow(int factor) {
    window_ =
        SDL_CreateWindow(ProgramName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         320 * factor, 240 * factor, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) throw Failure(std::string("cannot open the window: ") + SDL_GetError());
  }

  void CloseWindow() {
    if (staging_ != nullptr) SDL_FreeSurface(staging_);
    staging_ = nullptr;
    if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
    if (frame_ != nullptr) SDL_DestroyTexture(frame_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    scaled_ = frame_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    scaledFactor_ = 0;
    shownValid_ = false;
  }

  // The picture (host/video/window_picture.h). Drawing the window costs far more than
  // comparing 64 kB: a picture that has not changed since it was last shown is not
  // drawn again, and a window that was only uncovered is shown again as it was drawn.
  void Present() {
    const bool exposed = exposed_;
    exposed_ = false;
    if (window_ == nullptr) return;
    lastPresent_ = Clock::now();
    int outW = 0, outH = 0;
    if (software_)
      SDL_GetWindowSizeInPixels(window_, &outW, &outH);
    else
      SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const bool same = shownValid_ && outW == shownW_ && outH == shownH_ &&
                      screen_.pixels == shown_.pixels && screen_.dac == shown_.dac;
    if (same && !exposed) return;
    if (software_) {
      PresentSurface(same);
    } else {
      PresentRendered();
    }
    shown_ = screen_;
    shownValid_ = true;
    shownW_ = outW;
    shownH_ = outH;
  }

  // Without a graphics processor: the picture scaled into the window's own surface.
  void PresentSurface(bool drawn) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
      // A display that gives no window surface: a renderer after all.
      software_ = false;
      StartRenderer();
      PresentRendered();
      return;
    }
    if (!drawn) {
      const bool direct = surface->format->BytesPerPixel == 4 &&
                          surface->format->Rmask == 0xFF0000u &&
                          surface->format->Gmask == 0x00FF00u && surface->format->Bmask == 0xFFu;
      SDL_Surface* target = surface;
      if (!direct) {
        if (staging_ == nullptr || staging_->w != surface->w || staging_->h != surface->h) {
          if (staging_ != nullptr) SDL_FreeSurface(staging_);
          staging_ =
              SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
        }
        if (staging_ == nullptr) return;
        target = staging_;
      }
      if (SDL_LockSurface(target) != 0) return;
      scaler_.Draw(screen_, static_cast<uint32_t*>(target->pixels), target->pitch / 4, target->w,
                   target->h);
      SDL_UnlockSurface(target);
      if (!direct && SDL_BlitSurface(staging_, nullptr, surface, nullptr) != 0) return;
    }
    SDL_UpdateWindowSurface(window_);
  }

  // With a graphics processor: the framebuffer as a texture, scaled by a whole factor
  // without blending, then stretched smoothly to 4:3.
  void PresentRendered() {
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i)
      colours[i] = 0xFF000000u | uint32_t{ExpandLevel(screen_.dac[i * 3])} << 16 |
                   uint32_t{ExpandLevel(screen_.dac[i * 3 + 1])} << 8 |
                   ExpandLevel(screen_.dac[i * 3 + 2]);
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(frame_, nullptr, &texels, &pitch) != 0) return;
    for (int y = 0; y < kScreenHeight; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) + y * pitch);
      for (int x = 0; x < kScreenWidth; ++x) row[x] = colours[screen_.At(x, y)];
    }
    SDL_UnlockTexture(frame_);

    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const PictureRect r = PictureRectFor(w, h);
    const SDL_Rect dest{r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Texture* picture = ScaledFrame(std::max(1, dest.w / kScreenWidth));
    SDL_RenderCopy(renderer_, picture, nullptr, &dest);
    SDL_RenderPresent(renderer_);
  }

  // The frame scaled by factor, or the frame itself when the renderer cannot draw into
  // a texture.
  SDL_Texture* ScaledFrame(int factor) {
    if (!SDL_RenderTargetSupported(renderer_)) return frame_;
    if (factor != scaledFactor_) {
      if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
      scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  kScreenWidth * factor, kScreenHeight * factor);
      scaledFactor_ = scaled_ != nullptr ? factor : 0;
      if (scaled_ == nullptr) return frame_;
      SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    }
    SDL_SetRenderTarget(renderer_, scaled_);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    return scaled_;
  }

  void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          closed_ = true;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
              e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            exposed_ = true;
          break;
        case SDL_KEYDOWN:
          if (auto k = ExtendedOrControlKey(e.key.keysym.sym)) Queue(*k);
          break;
        case SDL_TEXTINPUT: {
          const auto c = static_cast<unsigned char>(e.text.text[0]);
          if (c != 0 && c < 128) Queue(c);  // the DOS programs read single bytes
          break;
        }
        default:
          break;
      }
    }
  }

  // With a key script the script is the keyboard: real keys are not kept.
  void Queue(int key) {
    if (!Scripted()) keys_.push_back(key);
  }

  // Sleeps until the deadline in slices, keeping the window answering; closing the
  // window cuts the wait short so that the next key test ends the program at once.
  void SleepUntil(Clock::time_point deadline) {
    for (;;) {
      Pump();
      if (closed_) return;
      if (exposed_) Present();
      const auto now = Clock::now();
      if (now >= deadline) return;
      std::this_thread::sleep_for(std::min<Clock::duration>(deadline - now, kEventSlice));
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;
  SDL_Texture* scaled_ = nullptr;
  int scaledFactor_ = 0;
  // Without a graphics processor the window is drawn through its surface; found out at
  // the first opening.
  bool software_ = false;
  bool software_known_ = false;
  SDL_Surface* staging_ = nullptr;  // for a surface of another pixel layout
  PictureScaler scaler_;
  std::deque<int> keys_;
  bool closed_ = false;
  bool exposed_ = false;
  Clock::time_point start_;
  Clock::time_point lastPresent_;
  Screen shown_;  // the picture the window shows now
  bool shownValid_ = false;
  int shownW_ = 0, shownH_ = 0;
};

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0;
}

}  // namespace

std::unique_ptr<Video> OpenWindowDisplay(const TestSettings& settings) {
  // Without an X or Wayland display SDL would settle for a driver that shows nothing;
  // that is no display, unless SDL_VIDEODRIVER asks for a driver by name.
  const bool driverNamed = IsSet("SDL_VIDEODRIVER");
  if (!driverNamed && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) return nullptr;
  // With X alone, probing for Wayland first only prints a complaint on standard error.
  if (!driverNamed && !IsSet("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  // The toolkit's own signal handlers restore the terminal; SDL must not replace them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // On X a window surface is sent to the server as it is; SDL would otherwise draw it
  // through a renderer of its own, which is software GL where there is no GPU.
  if (driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_GetNumVideoDisplays() < 1 ||
      (!driverNamed && (driver == "offscreen" || driver == "dummy"))) {
    SDL_Quit();
    return nullptr;
  }
  auto display = std::make_unique<WindowDisplay>(settings);
  open_display = display.get();
  AddExitHook(WindowDisplay::CloseAll, false);
  return display;
}

}  // namespace host
