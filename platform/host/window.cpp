#include "platform/host/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>

#include "platform/device/input.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/host/presentation.h"
#include "platform/render/render_backend.h"

namespace platform {

namespace {

constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";
constexpr const char* kFullScreen = "WindowFullScreen";
constexpr const char* kMaximized = "WindowMaximized";

// A window smaller than this could not be found again on the desktop, let alone played in.
constexpr int kSmallest = 64;

bool IsFullScreen(SDL_Window* w) {
  return (SDL_GetWindowFlags(w) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// The last windowed placement seen and whether the preferences still lack it.
struct Watch {
  WindowPlacement seen;
  bool known = false;
  bool dirty = false;
  std::chrono::steady_clock::time_point changed;
};
Watch W;

void Observe(SDL_Window* w) {
  WindowPlacement now = W.seen;
  now.fullScreen = IsFullScreen(w);
  // Full screen over a maximised window keeps it maximised underneath; minimised keeps what it was.
  const Uint32 flags = SDL_GetWindowFlags(w);
  if (!now.fullScreen && !(flags & SDL_WINDOW_MINIMIZED)) now.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  // Full screen keeps the windowed size and place to come back to.
  if (!now.fullScreen && !(SDL_GetWindowFlags(w) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) {
    SDL_GetWindowPosition(w, &now.x, &now.y);
    SDL_GetWindowSize(w, &now.width, &now.height);
    // The position read back is the inside's; a window opens with its frame there, so keep the
    // frame's, or each start would put it a title bar lower.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(w, &top, &left, nullptr, nullptr) == 0) {
      now.x -= left;
      now.y -= top;
    }
  }
  if (W.known && now == W.seen) return;
  const bool screenChanged = W.known && now.fullScreen != W.seen.fullScreen;
  W.seen = now;
  W.known = true;
  W.dirty = true;
  // A drag or a resize sends many steps: the store hears of the last one, half a second later.
  W.changed = screenChanged ? std::chrono::steady_clock::time_point{} : std::chrono::steady_clock::now();
}

void Flush(bool now) {
  if (!W.dirty || !W.known) return;
  if (!now && std::chrono::steady_clock::now() - W.changed < std::chrono::milliseconds(500)) return;
  Window::Save(W.seen);
  W.dirty = false;
}

class WindowModule : public EngineModule {
 public:
  void PollEvents() override {
    // Runs after the input step of the frame: the keys of this frame are known.
    if (Input::GetShortcutDown(KeyCode::Q, true, false)) Engine::Get().QuitFromWindow();
    if (Input::GetKeyDown(KeyCode::F11)) Window::ToggleFullScreen();
  }
  void EndFrame() override {
    SDL_Window* w = backend::NativeWindow();
    if (!w) return;
    Observe(w);
    Flush(false);
  }
  void Shutdown() override {
    Flush(true);
    W = Watch();
  }
};

}  // namespace

std::string OnScreenVideoDrivers() {
  std::string list;
  for (int i = 0, n = SDL_GetNumVideoDrivers(); i < n; ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    list += (list.empty() ? "" : ",") + name;
  }
  return list;
}

namespace {
bool icon_set = false;

// The game's icon on the window's title bar and in the task switcher (the desktop entry's icon names
// the same picture for the launcher).
void SetIcon(SDL_Window* window) {
  icon_set = false;
  if (!window) return;
  std::optional<std::string> file = Resources::Resolve("icon", {".png"});
  if (!file) {
    LogWarning() << "no window icon in the resources";
    return;
  }
  if (SDL_Surface* icon = IMG_Load(file->c_str())) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    icon_set = true;
  } else {
    LogWarning() << "cannot read the window icon " << *file << ": " << IMG_GetError();
  }
}
}  // namespace

bool Window::hasIcon() {
  return exists() && icon_set;
}

std::unique_ptr<EngineModule> MakeWindowModule(const WindowPlacement& opening) {
  // Opened full screen, the window has not shown its windowed place yet: it is the one it opened with.
  W = Watch();
  W.seen = opening;
  SetIcon(backend::NativeWindow());
  return std::make_unique<WindowModule>();
}

float Window::scale() {
  if (!host::P.window || !host::P.renderer) return 1;
  if (host::P.screen) return host::P.keptScale;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(host::P.renderer, &sx, &sy);
  return sx > 0 ? std::min(sx, sy) : 1.0f;
}

bool Window::exists() {
  return backend::NativeWindow() != nullptr;
}

WindowPlacement Window::placement() {
  WindowPlacement p;
  SDL_Window* w = backend::NativeWindow();
  if (!w) return p;
  Observe(w);
  return W.seen;
}

void Window::SetFullScreen(bool value) {
  SDL_Window* w = backend::NativeWindow();
  if (!w || IsFullScreen(w) == value) return;
  Observe(w);  // the windowed placement to come back to
  const WindowPlacement windowed = W.seen;
  if (SDL_SetWindowFullscreen(w, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    LogWarning() << "cannot " << (value ? "enter" : "leave") << " full screen: " << SDL_GetError();
  // Not every driver gives the window its size back; one that opened full screen never had it.
  int width = 0, height = 0;
  SDL_GetWindowSize(w, &width, &height);
  if (!value && W.known && windowed.width > 0 && (width != windowed.width || height != windowed.height))
    SDL_SetWindowSize(w, windowed.width, windowed.height);
  Observe(w);
}

void Window::ToggleFullScreen() {
  if (SDL_Window* w = backend::NativeWindow()) SetFullScreen(!IsFullScreen(w));
}

std::optional<WindowPlacement> Window::Saved() {
  if (!Prefs::HasKey(kWidth) || !Prefs::HasKey(kHeight)) return std::nullopt;
  WindowPlacement p;
  p.x = Prefs::GetInt(kX);
  p.y = Prefs::GetInt(kY);
  p.width = Prefs::GetInt(kWidth);
  p.height = Prefs::GetInt(kHeight);
  p.fullScreen = Prefs::GetInt(kFullScreen) != 0;
  p.maximized = Prefs::GetInt(kMaximized) != 0;
  if (p.width < kSmallest || p.height < kSmallest || p.width > 16384 || p.height > 16384) return std::nullopt;
  return p;
}

void Window::Save(const WindowPlacement& p) {
  Prefs::SetInt(kX, p.x);
  Prefs::SetInt(kY, p.y);
  Prefs::SetInt(kWidth, p.width);
  Prefs::SetInt(kHeight, p.height);
  Prefs::SetInt(kFullScreen, p.fullScreen ? 1 : 0);
  Prefs::SetInt(kMaximized, p.maximized ? 1 : 0);
}

OpeningPlacement ChooseWindowPlacement(const std::optional<WindowPlacement>& saved, int width, int height,
                                       const std::vector<DisplayArea>& displays) {
  OpeningPlacement out;
  if (saved && displays.empty()) {
    // Nothing known of the displays to check against: trust it.
    out.placement = *saved;
    out.centred = false;
    return out;
  }
  if (saved) {
    for (const DisplayArea& d : displays) {
      // Enough of its top edge on this display to take hold of it.
      const int left = std::max(saved->x, d.x), right = std::min(saved->x + saved->width, d.x + d.width);
      const bool topOn = saved->y >= d.y - kSmallest / 2 && saved->y < d.y + d.height - kSmallest / 2;
      if (right - left >= kSmallest && topOn) {
        out.placement = *saved;
        out.placement.width = std::min(saved->width, std::max(kSmallest, d.width));
        out.placement.height = std::min(saved->height, std::max(kSmallest, d.height));
        out.centred = false;
        return out;
      }
    }
  }
  int w = std::max(kSmallest, width), h = std::max(kSmallest, height);
  // A portrait window taller than the screen (a 768-pixel laptop) would hide the bottom of the game:
  // shrink it, keeping its shape, to the usable area less room for the title bar.
  if (!displays.empty() && displays[0].width > 0 && displays[0].height > 0) {
    float k = std::min({1.0f, displays[0].width * 0.95f / w, displays[0].height * 0.92f / h});
    w = std::max(kSmallest, int(w * k));
    h = std::max(kSmallest, int(h * k));
  }
  out.placement.width = w;
  out.placement.height = h;
  out.placement.fullScreen = saved && saved->fullScreen;
  out.placement.maximized = saved && saved->maximized;
  return out;
}

}  // namespace platform
