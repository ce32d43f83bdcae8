// The presentation: window or headless renderer, cameras, the sorted sprite pass and the frame's output.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/host/android.h"
#include "platform/device/audio.h"
#include "platform/device/input.h"
#include "platform/io/log.h"
#include "platform/io/timeline.h"
#include "platform/render/render.h"
#include "platform/render/render_backend.h"
#include "platform/core/routines.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"
#include "platform/host/window.h"
#include "platform/ui/ui_internal.h"

namespace platform {

// Implemented by the text module; closes fonts before the renderer goes.
void CloseFonts();

namespace {

// One drawing operation of a frame. A frame is first written down as a list of these; when the list
// is the one the last frame drew, nothing is drawn or presented.
struct Cmd {
  enum Kind : uint8_t { Copy, Fill, Clip, Unclip, Clear };
  Kind kind = Copy;
  uint8_t flip = 0;
  uint8_t r = 255, g = 255, b = 255, a = 255;
  Texture* texture = nullptr;  // only read while the list is being drawn, in the frame that wrote it
  uint64_t serial = 0, version = 0;
  SDL_Rect src{};
  SDL_FRect dst{};
  double angle = 0;
  bool operator==(const Cmd& o) const {
    return kind == o.kind && flip == o.flip && r == o.r && g == o.g && b == o.b && a == o.a &&
           serial == o.serial && version == o.version && src.x == o.src.x && src.y == o.src.y &&
           src.w == o.src.w && src.h == o.src.h && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w &&
           dst.h == o.dst.h && angle == o.angle;
  }
};
using CmdList = std::vector<Cmd>;

// What an off-screen camera drew last, so an unchanged preview is not drawn again.
struct TargetRecord {
  Ref<Camera> camera;
  uint64_t textureSerial = 0;
  CmdList cmds;
};

// Presents a drawn frame this many times, so every buffer of a double-buffered swap chain holds it.
constexpr int kSwapChainBuffers = 2;

struct Presentation {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // headless back buffer
  SDL_Texture* screen = nullptr;   // the logical screen (headless)
  SDL_Texture* capture = nullptr;  // kept between captures of one size
  int captureW = 0, captureH = 0;
  bool headless = true;
  // Headless runs draw only when a picture is asked for (shot, capture): software drawing of the whole
  // reference screen costs most of a frame, and nobody looks at the frames in between.
  bool everyFrame = false;
  bool stale = true;
  bool targetsFresh = false;
  bool started = false;
  int width = 1080, height = 1920;
  backend::View view;
  std::vector<SDL_Rect> clips;
  // Where drawing goes: a list being written, or (null) straight to the renderer.
  CmdList* record = nullptr;
  // The window's default target is being drawn (letterboxed by the renderer's logical size).
  bool windowPass = false;
  CmdList shown;         // what the screen shows
  bool shownValid = false;
  int presentsLeft = 0;  // presents still owed to the swap chain
  std::vector<TargetRecord> targets;
  RenderStats stats;
  std::chrono::steady_clock::time_point frameStart{};
  bool backgroundLoads = false;  // frames may leave file textures to the worker
  // How the window maps logical pixels to its own while its screen is written down (1 and 0 otherwise):
  // seams of sliced pictures are snapped to the window's pixels.
  float outScale = 1, outX = 0, outY = 0;
  bool screenPass = false;       // the screen's list is being drawn
  bool missing = false;          // a picture of the shown frame is still being decoded
};
Presentation P;

Camera* DefaultCamera() {
  static Camera* camera = new Camera();  // never attached: stands in when a scene has no camera
  return camera;
}

struct DrawItem {
  int order;
  int seq;
  SpriteRenderer* sprite;
  Canvas* canvas;
};

void Collect(const Node& n, uint32_t mask, const Camera* cam, bool canvases, bool insideCanvas, int& seq,
             std::vector<DrawItem>& out) {
  if (!n.activeInHierarchy() || HiddenByGroup(n)) return;
  bool visible = (mask >> (n.layer() & 31)) & 1u;
  if (Canvas* c = n.GetComponent<Canvas>(); c && c->enabled()) {
    if ((!insideCanvas || c->overrideSorting) && visible && canvases && c->camera() == cam)
      out.push_back({c->sortingOrder, seq++, nullptr, c});
    insideCanvas = true;
  }
  if (!insideCanvas && visible)
    for (auto* sr : n.GetComponents<SpriteRenderer>())
      if (sr->enabled() && sr->sprite) out.push_back({sr->sortingOrder, seq++, sr, nullptr});
  for (auto& child : n.children()) Collect(*child, mask, cam, canvases, insideCanvas, seq, out);
}

void DrawSprite(SpriteRenderer* sr) {
  const Sprite& s = *sr->sprite;
  Rect r = s.rect();
  float ppu = s.pixelsPerUnit();
  float x0 = -s.pivot().x * r.width / ppu, y0 = -s.pivot().y * r.height / ppu;
  float x1 = x0 + r.width / ppu, y1 = y0 + r.height / ppu;
  if (sr->flipX) std::swap(x0, x1), x0 = -x0, x1 = -x1;
  if (sr->flipY) std::swap(y0, y1), y0 = -y0, y1 = -y1;
  Node* n = sr->node();
  Vec3 c[4] = {n->TransformPoint({x0, y0, 0}), n->TransformPoint({x0, y1, 0}), n->TransformPoint({x1, y1, 0}),
               n->TransformPoint({x1, y0, 0})};
  SDL_FRect src{r.x, float(s.textureHeight()) - r.y - r.height, r.width, r.height};
  backend::DrawQuad(s.texture().get(), src, c, sr->color, sr->flipX, sr->flipY);
}

void Execute(const Cmd& c) {
  switch (c.kind) {
    case Cmd::Copy: {
      auto* tex = static_cast<SDL_Texture*>(c.texture->native(Time::frameCount()));
      if (!tex) {
        if (P.screenPass && c.texture->decodeAsked_) P.missing = true;
        return;
      }
      SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(tex, c.a);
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
      SDL_RenderSetClipRect(P.renderer, &c.src);
      return;
    case Cmd::Unclip:
      SDL_RenderSetClipRect(P.renderer, nullptr);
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
void Replay(const CmdList& cmds, SDL_Texture* target, bool window, bool screen = false) {
  SDL_SetRenderTarget(P.renderer, target);
  P.windowPass = window;
  P.screenPass = screen;
  if (screen) P.missing = false;
  SDL_RenderSetClipRect(P.renderer, nullptr);
  for (const Cmd& c : cmds) Execute(c);
  SDL_RenderSetClipRect(P.renderer, nullptr);
  P.windowPass = false;
  P.screenPass = false;
}

void PaceFrame() {
  // Not every window has vsync (the software fallback, virtual displays): without it presenting returns
  // at once and the loop would spin every core. 75 frames a second at most, counted from the start of
  // the frame, still meets each vblank of 60, 120 and 144 Hz displays, so real vsync keeps its pace.
  constexpr auto kMinFrame = std::chrono::microseconds(1000000 / 75);
  auto due = P.frameStart + kMinFrame;
  if (std::chrono::steady_clock::now() < due) std::this_thread::sleep_until(due);
}

void Present() {
  if (P.headless) {
    SDL_RenderFlush(P.renderer);
    return;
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

void RenderTargetCameras(bool onlyChanged);

// Writes the screen's frame down (off-screen cameras are brought up to date first).
CmdList RecordScreen() {
  RenderTargetCameras(true);
  CmdList cmds;
  cmds.reserve(P.shown.size() + 16);
  P.record = &cmds;
  if (!P.headless) {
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
    Replay(cmds, tex, false);
    SDL_SetRenderTarget(P.renderer, old);
    backend::SetView(saved);
    texture->Changed();
    it->textureSerial = texture->serial();
    it->cmds = std::move(cmds);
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
      P.presentsLeft = kSwapChainBuffers;
      break;
    default:
      break;
  }
  return 0;
}

class RenderModule : public EngineModule {
 public:
  void PollEvents() override { P.frameStart = std::chrono::steady_clock::now(); }
  void Render() override {
    if (!P.renderer) return;
    // Layout once a frame, after every handler of the frame has had its say.
    if (backend::layoutCanvases) backend::layoutCanvases();
    if (Tweens::AnyPlaying() || Toasts::current() != "" || Input::GetMouseButton(0))
      Engine::Get().RequestFrame();
    // Pictures the worker finished show in this frame.
    if (backend::CollectDecoded() && P.missing) P.presentsLeft = kSwapChainBuffers;
    if (P.headless && !P.everyFrame) {
      P.stale = true;
      P.targetsFresh = false;
      return;
    }
    CmdList cmds = RecordScreen();
    if (!P.shownValid || cmds != P.shown) {
      P.shown = std::move(cmds);
      P.shownValid = true;
      P.presentsLeft = kSwapChainBuffers;
    }
    if (P.presentsLeft > 0) {
      Replay(P.shown, P.headless ? P.screen : nullptr, !P.headless, true);
      Present();
      ++P.stats.framesDrawn;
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
    EventSystem::Reset();
    Input::Reset();
    Audio::Close();
    SDL_DelEventWatch(RedrawOnWindowEvents, nullptr);
    backend::StopDecoder();
    backend::DropAllNativeTextures();
    if (P.capture) SDL_DestroyTexture(P.capture);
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

// Window events, the input step and the pause when minimized; defined in input.cpp.
std::unique_ptr<EngineModule> MakeInputModule(SDL_Window* window, int logicalW, int logicalH);
std::unique_ptr<EngineModule> MakeUiModule();

// ---------------------------------------------------------------- backend

namespace backend {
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

View ViewOf(const Camera* camera, int w, int h) {
  View v;
  Vec3 pos = camera ? camera->viewPosition() : Vec3{0, 0, -10};
  float ortho = camera ? camera->orthographicSize : 9.6f;
  v.cx = pos.x;
  v.cy = pos.y;
  v.width = float(w);
  v.height = float(h);
  v.ppu = float(h) / (2.0f * (ortho > 0 ? ortho : 9.6f));
  return v;
}

namespace {
Uint8 Byte(float v) {
  return Uint8(std::clamp(v, 0.f, 1.f) * 255 + 0.5f);
}
// Whether a pixel box misses the target or the clip (then nothing is drawn, nor loaded for it). A file
// picture just outside the clip (within one clip's size: the next rows of a scrolled grid) is decoded
// ahead of need.
bool Culled(float minx, float miny, float maxx, float maxy, Texture* texture = nullptr) {
  if (!P.clips.empty()) {
    const SDL_Rect& c = P.clips.back();
    if (maxx <= c.x || maxy <= c.y || minx >= c.x + c.w || miny >= c.y + c.h) {
      if (texture && P.backgroundLoads && texture->kind() == Texture::Kind::File && !texture->resident() &&
          maxx > c.x - c.w && maxy > c.y - c.h && minx < c.x + 2 * c.w && miny < c.y + 2 * c.h)
        backend::AskDecode(texture, false);
      return true;
    }
  }
  return maxx < 0 || maxy < 0 || minx > P.view.width || miny > P.view.height;
}
}  // namespace

bool QuadVisible(const Vec3 corners[4]) {
  float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
  for (int i = 0; i < 4; ++i) {
    SDL_FPoint p = P.view.ToPixels(corners[i].x, corners[i].y);
    minx = std::min(minx, p.x);
    maxx = std::max(maxx, p.x);
    miny = std::min(miny, p.y);
    maxy = std::max(maxy, p.y);
  }
  return !Culled(minx, miny, maxx, maxy);
}

void DrawQuad(Texture* texture, SDL_FRect src, const Vec3 corners[4], Color color, bool flipX, bool flipY) {
  if (!texture || color.a <= 0) return;
  SDL_FPoint bl = P.view.ToPixels(corners[0].x, corners[0].y);
  SDL_FPoint tl = P.view.ToPixels(corners[1].x, corners[1].y);
  SDL_FPoint tr = P.view.ToPixels(corners[2].x, corners[2].y);
  SDL_FPoint br = P.view.ToPixels(corners[3].x, corners[3].y);
  float ux = br.x - bl.x, uy = br.y - bl.y, vx = tl.x - bl.x, vy = tl.y - bl.y;
  float w = std::sqrt(ux * ux + uy * uy), h = std::sqrt(vx * vx + vy * vy);
  if (w < 1e-3f || h < 1e-3f) return;
  SDL_FPoint mid{(bl.x + tr.x) * 0.5f, (bl.y + tr.y) * 0.5f};
  // Cull what lies wholly outside the target or the clip.
  float reach = (w + h) * 0.5f;
  if (Culled(mid.x - reach, mid.y - reach, mid.x + reach, mid.y + reach, texture)) return;
  Cmd c;
  c.kind = Cmd::Copy;
  c.texture = texture;
  c.serial = texture->serial();
  c.version = texture->version();
  c.r = Byte(color.r);
  c.g = Byte(color.g);
  c.b = Byte(color.b);
  c.a = Byte(color.a);
  // Sizes a hair off a whole pixel would send the software renderer to its scaling blit.
  if (std::abs(w - std::round(w)) < 0.01f) w = std::round(w);
  if (std::abs(h - std::round(h)) < 0.01f) h = std::round(h);
  c.dst = {mid.x - w * 0.5f, mid.y - h * 0.5f, w, h};
  c.src = {int(std::lround(src.x)), int(std::lround(src.y)), int(std::lround(src.w)), int(std::lround(src.h))};
  // A mirrored quad (negative scale) shows as a flip; explicit flips were already folded into the corners.
  bool mirrored = ux * vy - uy * vx > 0;
  int flip = SDL_FLIP_NONE;
  if (flipX) flip ^= SDL_FLIP_HORIZONTAL;
  if (flipY) flip ^= SDL_FLIP_VERTICAL;
  if (mirrored) flip ^= SDL_FLIP_VERTICAL;
  double angle = std::atan2(uy, ux) * 180.0 / M_PI;
  if (std::abs(angle) > 90.0 + 1e-3 && (flip & SDL_FLIP_VERTICAL)) {
    // A vertical flip turned upside down is a horizontal flip.
    angle += 180.0;
    flip ^= SDL_FLIP_VERTICAL | SDL_FLIP_HORIZONTAL;
  }
  c.angle = std::abs(angle) < 1e-3 ? 0 : angle;
  c.flip = uint8_t(flip);
  Emit(c);
}

void DrawSliced(const Sprite& s, const Vec3 corners[4], Color color, float borderScale) {
  if (!s.texture() || color.a <= 0) return;
  SDL_FPoint bl = P.view.ToPixels(corners[0].x, corners[0].y);
  SDL_FPoint tr = P.view.ToPixels(corners[2].x, corners[2].y);
  Rect r = s.rect();
  float L = s.border[0], B = s.border[1], R = s.border[2], T = s.border[3];
  float top0 = float(s.textureHeight()) - r.y - r.height;
  float sx[4] = {r.x, r.x + L, r.x + r.width - R, r.x + r.width};
  float sy[4] = {top0, top0 + T, top0 + r.height - B, top0 + r.height};
  float left = std::min(bl.x, tr.x), right = std::max(bl.x, tr.x), top = std::min(bl.y, tr.y),
        bottom = std::max(bl.y, tr.y);
  if (Culled(left, top, right, bottom, s.texture().get())) return;
  float dl = L * borderScale, dr = R * borderScale, dt = T * borderScale, db = B * borderScale;
  float w = right - left, h = bottom - top;
  if (dl + dr > w) dl = dr = w * 0.5f;
  if (dt + db > h) dt = db = h * 0.5f;
  // Whole-pixel seams: the renderer rounds each piece on its own, which otherwise leaves a gap between
  // neighbours.
  // In a window the pixels that count are the window's, not the logical screen's.
  const float k = P.outScale;
  auto snapX = [&](float v) { return (std::round(v * k + P.outX) - P.outX) / k; };
  auto snapY = [&](float v) { return (std::round(v * k + P.outY) - P.outY) / k; };
  float dx[4] = {snapX(left), snapX(left + dl), snapX(right - dr), snapX(right)};
  float dy[4] = {snapY(top), snapY(top + dt), snapY(bottom - db), snapY(bottom)};
  Cmd c;
  c.kind = Cmd::Copy;
  c.texture = s.texture().get();
  c.serial = c.texture->serial();
  c.version = c.texture->version();
  c.r = Byte(color.r);
  c.g = Byte(color.g);
  c.b = Byte(color.b);
  c.a = Byte(color.a);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      c.src = {int(std::lround(sx[i])), int(std::lround(sy[j])), int(std::lround(sx[i + 1] - sx[i])),
               int(std::lround(sy[j + 1] - sy[j]))};
      c.dst = {dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
      if (c.src.w <= 0 || c.src.h <= 0 || c.dst.w <= 0 || c.dst.h <= 0) continue;
      Emit(c);
    }
}

void FillRect(SDL_FRect r, Color color) {
  Cmd c;
  c.kind = Cmd::Fill;
  c.r = Uint8(color.r * 255);
  c.g = Uint8(color.g * 255);
  c.b = Uint8(color.b * 255);
  c.a = Uint8(color.a * 255);
  c.dst = r;
  Emit(c);
}

void PushClip(SDL_Rect r) {
  if (!P.clips.empty()) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&r, &P.clips.back(), &out)) out = {0, 0, 0, 0};
    r = out;
  }
  P.clips.push_back(r);
  Cmd c;
  c.kind = Cmd::Clip;
  c.src = (r.w == 0 || r.h == 0) ? SDL_Rect{-10, -10, 1, 1} : r;  // SDL treats an empty clip as none
  Emit(c);
}

void PopClip() {
  if (!P.clips.empty()) P.clips.pop_back();
  Cmd c;
  if (P.clips.empty()) {
    c.kind = Cmd::Unclip;
  } else {
    c.kind = Cmd::Clip;
    c.src = P.clips.back();
    if (c.src.w == 0 || c.src.h == 0) c.src = {-10, -10, 1, 1};
  }
  Emit(c);
}

void RenderView(const Camera* camera, SDL_Texture* target, int w, int h, bool drawCanvases) {
  if (!P.renderer) return;
  if (target && !P.record) SDL_SetRenderTarget(P.renderer, target);
  P.clips.clear();
  if (!P.record) SDL_RenderSetClipRect(P.renderer, nullptr);
  View saved = P.view;
  P.view = ViewOf(camera, w, h);
  if (!camera || camera->clearColor) {
    Color bg = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    Cmd c;
    c.kind = Cmd::Clear;
    c.r = Uint8(bg.r * 255);
    c.g = Uint8(bg.g * 255);
    c.b = Uint8(bg.b * 255);
    c.a = Uint8(bg.a * 255);
    Emit(c);
  }
  std::vector<DrawItem> items;
  items.reserve(256);
  int seq = 0;
  uint32_t mask = camera ? camera->cullingMask : 0xffffffffu;
  if (camera && camera->subtree) {
    Collect(*camera->subtree, mask, camera, drawCanvases, false, seq, items);
  } else if (Scene* scene = SceneManager::active()) {
    const Camera* canvasCam = camera;
    for (auto& root : scene->roots()) Collect(*root, mask, canvasCam, drawCanvases, false, seq, items);
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; });
  for (auto& it : items) {
    if (it.sprite)
      DrawSprite(it.sprite);
    else
      DrawCanvas(it.canvas);
  }
  P.view = saved;
  if (!P.clips.empty()) {
    P.clips.clear();
    Cmd c;
    c.kind = Cmd::Unclip;
    Emit(c);
  }
}

}  // namespace backend

// ---------------------------------------------------------------- Camera

namespace {
std::vector<Camera*>& AllCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera::Camera() {
  AllCameras().push_back(this);
}
Camera::~Camera() {
  std::erase(AllCameras(), this);
}
const std::vector<Camera*>& Camera::all() {
  return AllCameras();
}

void Camera::Awake() {}

Camera* Camera::main() {
  static long cached_frame = -1;
  static Ref<Camera> cached;
  long frame = Time::frameCount();
  if (cached_frame == frame && cached && cached->isActiveAndEnabled()) return cached.get();
  Camera* found = nullptr;
  if (Scene* scene = SceneManager::active()) {
    for (auto* cam : Camera::all()) {
      if (cam->targetTexture || !cam->node() || cam->node()->scene() != scene || !cam->isActiveAndEnabled())
        continue;
      if (cam->node()->tag() == "MainCamera") {
        found = cam;
        break;
      }
      if (!found) found = cam;
    }
  }
  if (!found) return DefaultCamera();
  cached = found;
  cached_frame = frame;
  return found;
}

int Camera::pixelWidth() const {
  return targetTexture ? targetTexture->width() : ScreenWidth();
}
int Camera::pixelHeight() const {
  return targetTexture ? targetTexture->height() : ScreenHeight();
}

Vec3 Camera::viewPosition() const {
  return node() ? node()->position() : Vec3{0, 0, -10};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  backend::View v = backend::ViewOf(this, pixelWidth(), pixelHeight());
  SDL_FPoint p = v.ToPixels(world.x, world.y);
  return {p.x, v.height - p.y, world.z - viewPosition().z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  backend::View v = backend::ViewOf(this, pixelWidth(), pixelHeight());
  Vec2 w = v.ToWorld(screen.x, v.height - screen.y);
  return {w.x, w.y, viewPosition().z + screen.z};
}

void Camera::DumpFields(FieldWriter& w) const {
  w.Bool("enabled", enabled());
  w.Number("orthographicSize", orthographicSize);
  w.Bool("hasTarget", targetTexture != nullptr);
}

// ---------------------------------------------------------------- presentation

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
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogError() << "cannot start video: " << SDL_GetError();
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    P.headless = true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw std::runtime_error(SDL_GetError());
  }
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
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    opening = open.placement;
    if (P.window && !open.centred) SDL_GetWindowPosition(P.window, &opening.x, &opening.y);
    if (P.window) {
      P.renderer = SDL_CreateRenderer(
          P.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
      if (!P.renderer) P.renderer = SDL_CreateRenderer(P.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!P.renderer) {
      LogError() << "cannot open a window (" << SDL_GetError() << "); running headless";
      if (P.window) SDL_DestroyWindow(P.window);
      P.window = nullptr;
      P.headless = true;
    }
  }
  if (P.headless) {
    P.surface = SDL_CreateRGBSurfaceWithFormat(0, P.width, P.height, 32, SDL_PIXELFORMAT_ARGB8888);
    P.renderer = SDL_CreateSoftwareRenderer(P.surface);
    if (!P.renderer) throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
  }
  if (P.headless) {
    P.screen =
        SDL_CreateTexture(P.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, P.width, P.height);
    SDL_SetTextureBlendMode(P.screen, SDL_BLENDMODE_NONE);
  } else {
    // The window draws at its own pixel size: the renderer maps the logical screen into it, letterboxed
    // (and hands mouse positions back in logical pixels).
    SDL_RenderSetLogicalSize(P.renderer, P.width, P.height);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(P.renderer, &info) == 0) Log() << "renderer " << info.name;
    SDL_AddEventWatch(RedrawOnWindowEvents, nullptr);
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
  e.AddModule(std::make_unique<RenderModule>());
  // Background scene loads warm sprites through the same cache the game uses.
  SceneManager::SetPreloader(
      [](const std::string& path) -> std::shared_ptr<void> { return LoadSprite(path); });
}

Picture RenderCameraToPicture(Camera* camera, int width, int height, bool includeOverlays) {
  if (!P.renderer || width <= 0 || height <= 0)
    return Picture(std::max(width, 0), std::max(height, 0), false);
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
  Picture pic(width, height, false);
  if (!target) return pic;
  SDL_Texture* old = SDL_GetRenderTarget(P.renderer);
  backend::RenderView(camera, target, width, height, camera->drawCanvases);
  if (includeOverlays) {
    backend::View saved = backend::CurrentView();
    backend::SetView(backend::ViewOf(camera, width, height));
    Toasts::Draw();
    backend::SetView(saved);
  }
  SDL_RenderReadPixels(P.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pic.data(), width * 4);
  // 24-bit picture: whatever the clear left in alpha does not count.
  uint8_t* d = pic.data();
  for (size_t i = 3, n = size_t(width) * height * 4; i < n; i += 4) d[i] = 255;
  SDL_SetRenderTarget(P.renderer, old);
  return pic;
}

void SetRenderEveryFrame(bool value) {
  P.everyFrame = value;
}

void SetBackgroundTextureLoads(bool value) {
  P.backgroundLoads = value;
}

bool backend::BackgroundLoadsNow() {
  return P.backgroundLoads && P.screenPass;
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
  // A window keeps no picture of the logical screen: draw one.
  if (!P.screen) return RenderCameraToPicture(nullptr, P.width, P.height, true);
  if (P.stale) DrawFrame();
  SDL_Texture* old = SDL_GetRenderTarget(P.renderer);
  SDL_SetRenderTarget(P.renderer, P.screen);
  SDL_RenderReadPixels(P.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pic.data(), P.width * 4);
  SDL_SetRenderTarget(P.renderer, old);
  for (size_t i = 3; i < size_t(P.width) * P.height * 4; i += 4) pic.data()[i] = 255;
  return pic;
}

}  // namespace platform
