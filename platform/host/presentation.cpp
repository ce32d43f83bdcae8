// Opening the presentation (a window, or the headless screen), and the pictures read back from it.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/device/audio.h"
#include "platform/host/android.h"
#include "platform/host/presentation.h"
#include "platform/host/window.h"
#include "platform/io/log.h"
#include "platform/core/routines.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

namespace platform {

using host::P;

// Window events, the input step and the pause when minimized; defined in input.cpp.
std::unique_ptr<EngineModule> MakeInputModule(SDL_Window* window, int logicalW, int logicalH);
std::unique_ptr<EngineModule> MakeUiModule();
namespace host {
std::unique_ptr<EngineModule> MakeRenderModule();
int RedrawOnWindowEvents(void*, SDL_Event* e);
}  // namespace host

int ScreenWidth() {
  return P.started ? P.width : Engine::Get().options().screenWidth;
}
int ScreenHeight() {
  return P.started ? P.height : Engine::Get().options().screenHeight;
}
bool PresentationStarted() {
  return P.started;
}

void StartPresentation(const EngineOptions& options) {
  if (P.started) return;
  P.headless = options.headless;
  P.width = std::max(16, options.screenWidth);
  P.height = std::max(16, options.screenHeight);
  if (P.headless) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  }
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // The software renderer's window picture goes to the display as it is (shared memory), not through
  // a GL texture of its own: a present costs a copy, not a second renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // No display and no --headless: a game nobody can see must not run on; the caller says why and stops.
  // (A driver the environment names, such as the tests' dummy, is taken as asked.)
  if (!P.headless && !SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, OnScreenVideoDrivers().c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw NoWindowError(SDL_GetError());
  IMG_Init(IMG_INIT_PNG);
  WindowPlacement opening;
  if (!P.headless) {
    // Where the player left the window last time, unless the command line asks for a size.
    std::vector<DisplayArea> displays;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
      SDL_Rect usable;
      if (SDL_GetDisplayUsableBounds(i, &usable) == 0) displays.push_back({usable.x, usable.y, usable.w, usable.h});
    }
    std::optional<WindowPlacement> saved = options.windowSizeGiven ? std::nullopt : Window::Saved();
    OpeningPlacement open = ChooseWindowPlacement(saved, options.windowWidth, options.windowHeight, displays);
    const int x = open.centred ? int(SDL_WINDOWPOS_CENTERED) : open.placement.x;
    const int y = open.centred ? int(SDL_WINDOWPOS_CENTERED) : open.placement.y;
    P.window = SDL_CreateWindow("Lumoria", x, y, open.placement.width, open.placement.height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                    (open.placement.maximized ? SDL_WINDOW_MAXIMIZED : 0));
    opening = open.placement;
    if (P.window && !open.centred) SDL_GetWindowPosition(P.window, &opening.x, &opening.y);
    if (P.window) {
      P.renderer = SDL_CreateRenderer(
          P.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
      if (!P.renderer) P.renderer = SDL_CreateRenderer(P.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!P.renderer) {
      const std::string why = SDL_GetError();
      if (P.window) SDL_DestroyWindow(P.window);
      P.window = nullptr;
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      throw NoWindowError(why);
    }
  }
  if (P.headless) {
    P.surface = SDL_CreateRGBSurfaceWithFormat(0, P.width, P.height, 32, SDL_PIXELFORMAT_ARGB8888);
    P.renderer = SDL_CreateSoftwareRenderer(P.surface);
    if (!P.renderer) throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
  }
  // The kept frame: the logical screen as last drawn. A frame that changes part of it redraws only that
  // part; a window is given the whole of it at each present.
  if (P.headless) {
    P.screen =
        SDL_CreateTexture(P.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, P.width, P.height);
    if (!P.screen) throw std::runtime_error(std::string("screen texture: ") + SDL_GetError());
    SDL_SetTextureBlendMode(P.screen, SDL_BLENDMODE_NONE);
    P.keptW = P.width;
    P.keptH = P.height;
  } else {
    // The window draws at its own pixel size: the renderer maps the logical screen into it, letterboxed
    // (and hands mouse positions back in logical pixels).
    SDL_RenderSetLogicalSize(P.renderer, P.width, P.height);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(P.renderer, &info) == 0) {
      Log() << "renderer " << info.name;
      P.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    host::FitKeptFrame();
    SDL_AddEventWatch(host::RedrawOnWindowEvents, nullptr);
  }
  P.started = true;
  P.backgroundLoads = !P.headless;
  P.view = backend::ViewOf(nullptr, P.width, P.height);
  Audio::Open();
  AndroidHelper::SetLaunchHandler(!P.headless);
  Engine& e = Engine::Get();
  e.AddModule(MakeInputModule(P.window, P.width, P.height));
  e.AddModule(MakeWindowModule(opening));
  // Full screen once the renderer has the window, as the last run left it.
  if (P.window && opening.fullScreen) Window::SetFullScreen(true);
  e.AddModule(MakeUiModule());
  e.AddModule(host::MakeRenderModule());
  // Background scene loads warm sprites through the same cache the game uses.
  SceneManager::SetPreloader(
      [](const std::string& path) -> std::shared_ptr<void> { return LoadSprite(path); });
}

Picture RenderCameraToPicture(Camera* camera, int width, int height, bool includeOverlays, bool keepAlpha) {
  if (!P.renderer || width <= 0 || height <= 0)
    return Picture(std::max(width, 0), std::max(height, 0), keepAlpha);
  if (!camera) camera = Camera::main();
  if (backend::layoutCanvases) backend::layoutCanvases();
  // Raw images in the picture show what their cameras see now.
  backend::EnsureTargetsDrawn();
  // One off-screen target is kept for captures of the same size (every capture of a run, usually).
  if (P.capture && (P.captureW != width || P.captureH != height)) {
    SDL_DestroyTexture(P.capture);
    P.capture = nullptr;
  }
  if (!P.capture) {
    P.capture =
        SDL_CreateTexture(P.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    P.captureW = width;
    P.captureH = height;
  }
  SDL_Texture* target = P.capture;
  Picture pic(width, height, keepAlpha);
  if (!target) return pic;
  SDL_Texture* old = SDL_GetRenderTarget(P.renderer);
  backend::RenderView(camera, target, width, height, camera->drawCanvases);
  if (includeOverlays) {
    backend::View saved = backend::CurrentView();
    backend::SetView(backend::ViewOf(camera, width, height));
    Toasts::Draw();
    backend::SetView(saved);
  }
  // Read as the target holds its pixels (no conversion pass in the renderer), put in our byte order
  // in the one pass over them that follows.
  SDL_RenderReadPixels(P.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pic.data(), width * 4);
  uint8_t* d = pic.data();
  const size_t n = size_t(width) * height * 4;
  for (size_t i = 0; i < n; i += 4) {
    // B, G, R, A in memory: one little-endian word A<<24 | R<<16 | G<<8 | B, turned into R, G, B, A.
    uint32_t v;
    std::memcpy(&v, d + i, 4);
    v = (v & 0xff00ff00u) | (v >> 16 & 0xffu) | (v & 0xffu) << 16;
    // A 24-bit picture: whatever the clear left in alpha does not count.
    if (!keepAlpha) v |= 0xff000000u;
    std::memcpy(d + i, &v, 4);
  }
  if (keepAlpha) {
    // Blended over a clear target, a pixel holds its colour times its coverage (and the coverage in
    // alpha): the colour itself is that over the coverage.
    for (size_t i = 0; i < n; i += 4) {
      const int a = d[i + 3];
      if (a == 255) continue;
      for (int k = 0; k < 3; ++k) d[i + k] = a ? uint8_t(std::min(255, (int(d[i + k]) * 255 + a / 2) / a)) : 0;
    }
  }
  SDL_SetRenderTarget(P.renderer, old);
  return pic;
}

void SetRenderEveryFrame(bool value) {
  P.everyFrame = value;
}

void SetRegionRedraw(bool value) {
  P.regions = value;
  P.redrawAll = true;
}

void SetBackgroundTextureLoads(bool value) {
  P.backgroundLoads = value;
}

bool backend::BackgroundLoadsNow() {
  return P.backgroundLoads && (P.screenPass || P.targetPass);
}

RenderStats GetRenderStats() {
  return P.stats;
}
void ResetRenderStats() {
  P.stats = RenderStats();
}

Picture ReadScreen() {
  Picture pic(P.width, P.height, false);
  if (!P.renderer) return pic;
  // A window without a kept frame has no picture of the logical screen: draw one.
  // A window keeps its frame at its own size: draw one of the logical screen.
  if (!P.screen || !P.headless) return RenderCameraToPicture(nullptr, P.width, P.height, true);
  if (P.stale) host::DrawFrame();
  SDL_Texture* old = SDL_GetRenderTarget(P.renderer);
  SDL_SetRenderTarget(P.renderer, P.screen);
  SDL_RenderReadPixels(P.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pic.data(), P.width * 4);
  SDL_SetRenderTarget(P.renderer, old);
  for (size_t i = 3; i < size_t(P.width) * P.height * 4; i += 4) pic.data()[i] = 255;
  return pic;
}

}  // namespace platform