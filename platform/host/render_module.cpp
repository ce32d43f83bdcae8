// The frame's output: writes the screen down as a list of drawing operations, draws it when it changed
// and presents it.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/device/audio.h"
#include "platform/device/input.h"
#include "platform/host/android.h"
#include "platform/host/presentation.h"
#include "platform/io/log.h"
#include "platform/io/timeline.h"
#include "platform/core/routines.h"
#include "platform/ui/motion.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

namespace platform {

// Implemented by the text module; closes fonts before the renderer goes.
void CloseFonts();

namespace host {

Presentation P;

void Execute(const Cmd& c) {
  switch (c.kind) {
    case Cmd::Copy: {
      auto* tex = static_cast<SDL_Texture*>(c.texture->native(Time::frameCount()));
      if (!tex) {
        if (P.screenPass && c.texture->decodeAsked_) P.missing = true;
        if (P.targetPass && c.texture->decodeAsked_) P.targetMissing = true;
        return;
      }
      SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(tex, c.a);
      if (CutFlatCopy(c, tex)) return;
      if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(P.renderer, tex, &c.src, &c.dst);
      else
        SDL_RenderCopyExF(P.renderer, tex, &c.src, &c.dst, c.angle, nullptr, SDL_RendererFlip(c.flip));
      ++P.stats.drawCalls;
      return;
    }
    case Cmd::Fill:
      SDL_SetRenderDrawBlendMode(P.renderer, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(P.renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(P.renderer, &c.dst);
      ++P.stats.drawCalls;
      return;
    case Cmd::Clip:
      SetCut(&c.src);
      return;
    case Cmd::Unclip:
      SetCut(nullptr);
      return;
    case Cmd::Clear:
      SDL_SetRenderDrawBlendMode(P.renderer, SDL_BLENDMODE_NONE);
      if (P.windowPass) {
        // The bars around the letterboxed screen stay black; the camera's colour fills the screen.
        SDL_SetRenderDrawColor(P.renderer, 0, 0, 0, 255);
        SDL_RenderClear(P.renderer);
        SDL_SetRenderDrawColor(P.renderer, c.r, c.g, c.b, c.a);
        SDL_FRect all{0, 0, float(P.width), float(P.height)};
        SDL_RenderFillRectF(P.renderer, &all);
      } else {
        SDL_SetRenderDrawColor(P.renderer, c.r, c.g, c.b, c.a);
        SDL_RenderClear(P.renderer);
      }
      ++P.stats.drawCalls;
      return;
  }
}

void Emit(const Cmd& c) {
  if (c.texture) c.texture->MarkDrawn(Time::frameCount());
  if (P.record)
    P.record->push_back(c);
  else
    Execute(c);
}

// Draws a written-down list into target (null = the window or the headless screen).
void Replay(const CmdList& cmds, SDL_Texture* target, bool window, bool screen) {
  if (target && target == P.screen)
    TargetKeptFrame();
  else
    SDL_SetRenderTarget(P.renderer, target);
  P.windowPass = window;
  P.screenPass = screen;
  if (screen) P.missing = false;
  SetCut(nullptr);
  for (const Cmd& c : cmds) Execute(c);
  SetCut(nullptr);
  P.windowPass = false;
  P.screenPass = false;
  if (target && target == P.screen) SDL_RenderSetScale(P.renderer, 1, 1);
}

void TargetKeptFrame() {
  SDL_SetRenderTarget(P.renderer, P.screen);
  SDL_RenderSetScale(P.renderer, P.keptScale, P.keptScale);
}

bool FitKeptFrame() {
  if (P.headless || !P.renderer) return false;
  // The part of the window the screen fills, in the window's pixels.
  SDL_SetRenderTarget(P.renderer, nullptr);
  float sx = 1, sy = 1;
  SDL_Rect vp{0, 0, 0, 0};
  SDL_RenderGetScale(P.renderer, &sx, &sy);
  SDL_RenderGetViewport(P.renderer, &vp);
  if (!(sx > 0) || vp.w <= 0 || vp.h <= 0) return false;
  int w = std::max(1, int(vp.w * sx)), h = std::max(1, int(vp.h * sy));
  if (P.screen && w == P.keptW && h == P.keptH) return false;
  SDL_Texture* kept = SDL_CreateTexture(P.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!kept) {
    if (!P.screen) LogWarning() << "no kept frame (" << SDL_GetError() << "): every change draws the whole window";
    return false;
  }
  if (P.screen) SDL_DestroyTexture(P.screen);
  SDL_SetTextureBlendMode(kept, SDL_BLENDMODE_NONE);
  P.screen = kept;
  P.keptW = w;
  P.keptH = h;
  P.keptScale = std::min(sx, sy);
  P.redrawAll = true;
  return true;
}

namespace {

void PaceFrame() {
  // Not every window has vsync (the software fallback, virtual displays): without it presenting returns
  // at once and the loop would spin every core. 75 frames a second at most, counted from the start of
  // the frame, still meets each vblank of 60, 120 and 144 Hz displays, so real vsync keeps its pace.
  constexpr auto kMinFrame = std::chrono::microseconds(1000000 / 75);
  auto due = P.frameStart + kMinFrame;
  if (std::chrono::steady_clock::now() < due) std::this_thread::sleep_until(due);
}

// Shows the kept frame: headless it is the picture; a window gets it whole, letterboxed, since what a
// swap chain's back buffer holds after a present is anyone's guess.
void Present() {
  if (P.headless) {
    SDL_RenderFlush(P.renderer);
    return;
  }
  if (P.screen) {
    SDL_SetRenderTarget(P.renderer, nullptr);
    SDL_RenderSetClipRect(P.renderer, nullptr);
    SDL_SetRenderDrawBlendMode(P.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(P.renderer, 0, 0, 0, 255);
    SDL_RenderClear(P.renderer);
    SDL_RenderCopy(P.renderer, P.screen, nullptr, nullptr);
  }
  SDL_RenderPresent(P.renderer);
  // The first picture of each scene that reaches the window, for start-up measurements.
  // By name: a new scene may well live where the one it replaced did.
  static std::string marked;
  if (TimelineOn() && SceneManager::active() && SceneManager::active()->name() != marked) {
    marked = SceneManager::active()->name();
    TimelineMark("present " + marked);
  }
}

}  // namespace

// Writes the screen's frame down (off-screen cameras are brought up to date first).
CmdList RecordScreen() {
  RenderTargetCameras(true);
  CmdList cmds;
  cmds.reserve(P.shown.size() + 16);
  P.record = &cmds;
  if (!P.headless && P.screen) {
    // Seams of sliced pictures snap to the kept frame's pixels, which are the window's.
    P.outScale = P.keptScale;
  } else if (!P.headless) {
    // Drawn straight into the window: seams of sliced pictures snap to the window's pixels.
    float sx = 1, sy = 1;
    SDL_Rect vp{0, 0, 0, 0};
    SDL_RenderGetScale(P.renderer, &sx, &sy);
    SDL_RenderGetViewport(P.renderer, &vp);
    if (sx > 0) {
      P.outScale = sx;
      P.outX = vp.x * sx;
      P.outY = vp.y * sy;
    }
  }
  backend::RenderView(Camera::main(), nullptr, P.width, P.height, true);
  backend::SetView(backend::ViewOf(Camera::main(), P.width, P.height));
  Toasts::Draw();
  P.record = nullptr;
  P.outScale = 1;
  P.outX = P.outY = 0;
  return cmds;
}

// Headless, on demand: the whole frame straight into the screen texture.
void DrawFrame() {
  if (!P.targetsFresh) RenderTargetCameras(false);
  backend::RenderView(Camera::main(), P.screen, P.width, P.height, true);
  SDL_SetRenderTarget(P.renderer, P.screen);
  backend::SetView(backend::ViewOf(Camera::main(), P.width, P.height));
  Toasts::Draw();
  P.stale = false;
  P.targetsFresh = false;
}

void RenderTargetCameras(bool onlyChanged) {
  // Off-screen cameras first so raw images show this frame's picture.
  Scene* scene = SceneManager::active();
  if (!scene) return;
  std::vector<Camera*> targets;
  for (auto* cam : Camera::all())
    if (cam->targetTexture && cam->node() && cam->node()->scene() == scene && cam->isActiveAndEnabled())
      targets.push_back(cam);
  std::stable_sort(targets.begin(), targets.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
  std::erase_if(P.targets, [](const TargetRecord& t) { return !t.camera; });
  for (auto* cam : targets) {
    Texture* texture = cam->targetTexture.get();
    int w = texture->width(), h = texture->height();
    if (!onlyChanged) {
      auto* tex = static_cast<SDL_Texture*>(texture->native(Time::frameCount()));
      if (tex) backend::RenderView(cam, tex, w, h, cam->drawCanvases);
      texture->Changed();
      continue;
    }
    auto it = std::find_if(P.targets.begin(), P.targets.end(),
                           [&](const TargetRecord& t) { return t.camera.get() == cam; });
    if (it == P.targets.end()) it = P.targets.insert(P.targets.end(), TargetRecord{cam, 0, {}});
    CmdList cmds;
    CmdList* outer = P.record;
    P.record = &cmds;
    backend::RenderView(cam, nullptr, w, h, cam->drawCanvases);
    P.record = outer;
    bool same = it->textureSerial == texture->serial() && texture->resident() && cmds == it->cmds;
    texture->MarkDrawn(Time::frameCount());
    if (same) continue;
    auto* tex = static_cast<SDL_Texture*>(texture->native(Time::frameCount()));
    if (!tex) continue;
    backend::View saved = backend::CurrentView();
    SDL_Texture* old = SDL_GetRenderTarget(P.renderer);
    // Its pictures may arrive from the decoder, as the screen's do: a frame need not wait for them.
    P.targetPass = true;
    P.targetMissing = false;
    Replay(cmds, tex, false);
    P.targetPass = false;
    SDL_SetRenderTarget(P.renderer, old);
    backend::SetView(saved);
    texture->Changed();
    // Drawn without a picture still on its way: drawn again in a later frame, once it may be in.
    it->textureSerial = P.targetMissing ? 0 : texture->serial();
    it->cmds = std::move(cmds);
    if (P.targetMissing) Engine::Get().RequestFrame();
  }
}

// Window events after which the window's picture may be gone or stale: draw it again.
int RedrawOnWindowEvents(void*, SDL_Event* e) {
  if (e->type != SDL_WINDOWEVENT || !P.window || e->window.windowID != SDL_GetWindowID(P.window)) return 0;
  switch (e->window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_TAKE_FOCUS:
      P.redrawAll = true;
      P.presentsLeft = kSwapChainBuffers;
      break;
    default:
      break;
  }
  return 0;
}

namespace {

// An underlay is worth its copy (a screen of pixels) when the start it saves drawing covers more.
constexpr float kUnderlayLeastScreens = 2;

// How many screens of pixels cmds[0, n) cover, overdraw counted.
float ScreensCovered(const CmdList& cmds, std::size_t n) {
  double area = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (cmds[i].kind == Cmd::Copy || cmds[i].kind == Cmd::Fill || cmds[i].kind == Cmd::Clear)
      area += cmds[i].kind == Cmd::Clear ? double(P.width) * P.height : double(cmds[i].dst.w) * cmds[i].dst.h;
  return float(area / (double(P.width) * P.height));
}

// The kept frame's twin for the underlay; false when the renderer has none to give.
bool FitUnderlay() {
  int w = 0, h = 0;
  if (P.under && SDL_QueryTexture(P.under, nullptr, nullptr, &w, &h) == 0 && w == P.keptW && h == P.keptH)
    return true;
  if (P.under) SDL_DestroyTexture(P.under);
  P.under = SDL_CreateTexture(P.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, P.keptW, P.keptH);
  P.underValid = false;
  if (!P.under) return false;
  SDL_SetTextureBlendMode(P.under, SDL_BLENDMODE_NONE);
  return true;
}

// Draws cmds[from, to) into target on top of what it holds, with the clip the list has in force at from.
void ReplayRange(const CmdList& cmds, std::size_t from, std::size_t to, SDL_Texture* target) {
  SDL_SetRenderTarget(P.renderer, target);
  SDL_RenderSetScale(P.renderer, P.keptScale, P.keptScale);
  P.windowPass = false;
  P.screenPass = true;
  SetCut(nullptr);
  for (std::size_t i = from; i-- > 0;) {
    if (cmds[i].kind == Cmd::Unclip) break;
    if (cmds[i].kind == Cmd::Clip) {
      SetCut(&cmds[i].src);
      break;
    }
  }
  for (std::size_t i = from; i < to; ++i) Execute(cmds[i]);
  SetCut(nullptr);
  P.screenPass = false;
  SDL_RenderSetScale(P.renderer, 1, 1);
}

// A whole frame over the underlay: when the list starts as the underlay's does, or as the last frame's
// did for a second frame running, the start is copied and only the rest is drawn. False when it was not
// drawn so.
bool DrawOverUnderlay(const CmdList& cmds, std::size_t common, std::size_t changedBefore) {
  std::size_t from = 0;
  if (P.underValid && P.underCmds.size() <= cmds.size() &&
      std::equal(P.underCmds.begin(), P.underCmds.end(), cmds.begin()))
    from = P.underCmds.size();
  const bool worth = common > from && ScreensCovered(cmds, common) >= kUnderlayLeastScreens;
  // A longer start than the underlay holds, unchanged for a second frame running: a new underlay (one
  // frame of a change is drawn plainly: an underlay would only cost it a copy).
  if (worth && changedBefore >= common && FitUnderlay()) {
    P.missing = false;
    ReplayRange(cmds, 0, common, P.under);
    P.underCmds.assign(cmds.begin(), cmds.begin() + long(common));
    // A picture still being decoded would stay missing from the underlay.
    P.underValid = !P.missing;
    from = common;
  }
  if (from == 0) return false;
  SDL_SetRenderTarget(P.renderer, P.screen);
  SDL_RenderSetScale(P.renderer, 1, 1);
  SDL_RenderSetClipRect(P.renderer, nullptr);
  SDL_RenderCopy(P.renderer, P.under, nullptr, nullptr);
  ++P.stats.drawCalls;
  ++P.stats.underlayFrames;
  const bool missingBelow = !P.underValid;
  P.missing = false;
  ReplayRange(cmds, from, cmds.size(), P.screen);
  P.missing = P.missing || missingBelow;
  return true;
}

// Draws a changed frame into the kept frame: only the parts that changed when that is the smaller job.
void Draw(const CmdList& cmds) {
  ++P.stats.framesDrawn;
  const long all = long(P.width) * P.height;
  // Where this list first differs from the one on the screen.
  const std::size_t common =
      P.shownValid ? std::size_t(std::mismatch(P.shown.begin(), P.shown.end(), cmds.begin(), cmds.end()).first -
                                 P.shown.begin())
                   : 0;
  const std::size_t changedBefore = P.changedFrom;
  P.changedFrom = common;
  if (!P.screen) {
    Replay(cmds, nullptr, true, true);
    P.stats.pixelsDrawn += all;
    return;
  }
  if (P.regions && P.shownValid && !P.redrawAll) {
    Damage d = FindDamage(P.shown, cmds, P.width, P.height);
    if (!d.full) {
      ReplayRegions(cmds, P.screen, d.rects, P.width, P.height);
      ++P.stats.regionFrames;
      return;
    }
  }
  // Pictures may have changed under unchanged operations (a decode that finished, a lost window).
  if (P.redrawAll) P.underValid = false;
  const bool wasRedrawAll = P.redrawAll;
  P.redrawAll = false;
  P.stats.pixelsDrawn += all;
  if (P.regions && !wasRedrawAll && DrawOverUnderlay(cmds, common, changedBefore)) return;
  Replay(cmds, P.screen, false, true);
}

class RenderModule : public EngineModule {
 public:
  void PollEvents() override { P.frameStart = std::chrono::steady_clock::now(); }
  void Render() override {
    if (!P.renderer) return;
    // Layout once a frame, after every handler of the frame has had its say.
    if (backend::layoutCanvases) backend::layoutCanvases();
    // What the player started runs at the full rate; endless decorations at the ambient rate.
    if (Tweens::AnyPlayerPlaying() || Toasts::current() != "" || Input::GetMouseButton(0))
      Engine::Get().RequestFrame();
    else if (Tweens::AnyAmbientPlaying())
      Motion::RequestAmbientFrame();
    // Pictures the worker finished show in this frame (the list that shows them has not changed).
    if (backend::CollectDecoded() && P.missing) P.redrawAll = true;
    if (P.headless && !P.everyFrame) {
      P.stale = true;
      P.targetsFresh = false;
      P.redrawAll = true;
      return;
    }
    // A window resized: a kept frame of its new size, drawn whole.
    FitKeptFrame();
    CmdList cmds = RecordScreen();
    if (!P.shownValid || P.redrawAll || cmds != P.shown) {
      Draw(cmds);
      P.shown = std::move(cmds);
      P.shownValid = true;
      // A kept frame is given whole at each present; without one each buffer is drawn in turn.
      P.presentsLeft = P.screen ? 1 : kSwapChainBuffers;
    } else if (!P.screen && P.presentsLeft > 0) {
      // No kept frame: each buffer of the swap chain is drawn whole.
      Replay(P.shown, nullptr, true, true);
    }
    if (P.presentsLeft > 0) {
      Present();
      if (--P.presentsLeft > 0) Engine::Get().RequestFrame();
    }
    if (!P.headless) PaceFrame();
  }
  void AdvanceTweens(float dt) override {
    Tweens::Advance(dt);
    Toasts::Advance(dt);
  }
  void Shutdown() override {
    Tweens::Reset();
    Toasts::Reset();
    Motion::Reset();
    EventSystem::Reset();
    Input::Reset();
    Audio::Close();
    SDL_DelEventWatch(RedrawOnWindowEvents, nullptr);
    backend::StopDecoder();
    backend::DropAllNativeTextures();
    if (P.capture) SDL_DestroyTexture(P.capture);
    if (P.under) SDL_DestroyTexture(P.under);
    if (P.screen) SDL_DestroyTexture(P.screen);
    if (P.renderer) SDL_DestroyRenderer(P.renderer);
    if (P.surface) SDL_FreeSurface(P.surface);
    if (P.window) SDL_DestroyWindow(P.window);
    CloseFonts();
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    P = Presentation();
  }
};

}  // namespace

std::unique_ptr<EngineModule> MakeRenderModule() {
  return std::make_unique<RenderModule>();
}

}  // namespace host

// ---------------------------------------------------------------- backend

namespace backend {
using host::P;
using host::RenderTargetCameras;
std::function<void()> layoutCanvases;

SDL_Renderer* Renderer() {
  return P.renderer;
}
SDL_Window* NativeWindow() {
  return P.window;
}
bool Headless() {
  return P.headless;
}
void EnsureTargetsDrawn() {
  if (P.renderer && P.stale && !P.targetsFresh) {
    RenderTargetCameras(false);
    P.targetsFresh = true;
  }
}
long Frame() {
  return Time::frameCount();
}
const View& CurrentView() {
  return P.view;
}
void SetView(const View& v) {
  P.view = v;
}
SDL_Texture* ScreenTarget() {
  return P.screen;
}
}  // namespace backend

}  // namespace platform
