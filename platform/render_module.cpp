// The presentation: window or headless renderer, cameras, the sorted sprite pass and the frame's output.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/android.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/render_backend.h"
#include "platform/routines.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace platform {

// Implemented by the text module; closes fonts before the renderer goes.
void CloseFonts();

namespace {

// The state shared by the render module, the backend helpers and the capture functions. Shutdown
// assigns a fresh Presentation over it, so a new field needs a default that means "not started".
struct Presentation {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // headless back buffer
  SDL_Texture* screen = nullptr;   // the logical screen
  SDL_Texture* capture = nullptr;  // kept between captures of one size
  int captureW = 0, captureH = 0;
  bool headless = true;
  // Headless runs draw only when a picture is asked for (shot, capture): software drawing of the whole
  // reference screen costs most of a frame, and nobody looks at the frames in between.
  bool everyFrame = false;
  // True while the logical screen lags behind the scene: set by each skipped headless frame,
  // cleared by DrawFrame. ReadScreen and EnsureTargetsDrawn test it to decide whether there is
  // work to do.
  bool stale = true;
  // True when a capture has already drawn the off-screen cameras since the last skipped frame, so
  // that a following DrawFrame does not draw them twice.
  bool targetsFresh = false;
  bool started = false;
  int width = 1080, height = 1920;
  // The mapping the drawing helpers use at this moment. RenderView swaps it for its own pass and
  // puts the earlier one back.
  backend::View view;
  // Each entry is already cut to the one below it, so the top entry alone describes the clip in
  // force.
  std::vector<SDL_Rect> clips;
  std::chrono::steady_clock::time_point lastPresent{};
};
Presentation P;

constexpr long kIdleTextureFrames = 120;

// Created on first use and not deleted, so the pointer handed out stays valid. Having no node, it
// gets its position from the fallback in viewPosition.
Camera* DefaultCamera() {
  static Camera* camera = new Camera();  // never attached: stands in when a scene has no camera
  return camera;
}

// One entry of the sorted pass, with either sprite or canvas set and the other null. The sort
// compares order alone and leaves ties as collected; seq records that collecting order.
struct DrawItem {
  int order;
  int seq;
  SpriteRenderer* sprite;
  Canvas* canvas;
};

// Walks the tree depth first, parents before children, so at equal sorting order a child lands in
// front of its parent. insideCanvas is passed by value: a canvas affects its own subtree but not
// its siblings.
void Collect(const Node& n, uint32_t mask, const Camera* cam, bool canvases, bool insideCanvas, int& seq,
             std::vector<DrawItem>& out) {
  // An inactive node ends the walk for its whole subtree, while a layer missing from the mask
  // hides just the node's own renderers and canvas; its children are still visited.
  if (!n.activeInHierarchy()) return;
  // The layer number picks a bit of the mask: layer 5 is drawn when bit 5 (0x20) is set. The & 31
  // keeps the shift within the 32 bits.
  bool visible = (mask >> (n.layer() & 31)) & 1u;
  if (Canvas* c = n.GetComponent<Canvas>(); c && c->enabled()) {
    // A nested canvas becomes an item of its own only with overrideSorting, and a canvas is taken
    // only in the pass of the camera it names.
    if ((!insideCanvas || c->overrideSorting) && visible && canvases && c->camera() == cam)
      out.push_back({c->sortingOrder, seq++, nullptr, c});
    // Set even when this pass does not draw the canvas, so sprite renderers on or under an enabled
    // canvas are left out whichever camera is drawing.
    insideCanvas = true;
  }
  if (!insideCanvas && visible)
    for (auto* sr : n.GetComponents<SpriteRenderer>())
      if (sr->enabled() && sr->sprite) out.push_back({sr->sortingOrder, seq++, sr, nullptr});
  for (auto& child : n.children()) Collect(*child, mask, cam, canvases, insideCanvas, seq, out);
}

// Builds the sprite's rectangle around its pivot in local units, moves the corners through the
// node's transform and leaves rotation and mirroring to DrawQuad.
void DrawSprite(SpriteRenderer* sr) {
  const Sprite& s = *sr->sprite;
  Rect r = s.rect();
  float ppu = s.pixelsPerUnit();
  // The pivot becomes the local origin. A 200 x 100 pixel sprite at 100 pixels per unit with a
  // centred pivot spans -1 to 1 across and -0.5 to 0.5 up.
  float x0 = -s.pivot().x * r.width / ppu, y0 = -s.pivot().y * r.height / ppu;
  float x1 = x0 + r.width / ppu, y1 = y0 + r.height / ppu;
  // Mirrors the rectangle about the pivot, not about its middle: a span of 0 to 2 becomes -2 to 0.
  // The swap keeps x0 the smaller, so the corners keep their winding and DrawQuad does not take
  // the flip for a negative scale.
  if (sr->flipX) std::swap(x0, x1), x0 = -x0, x1 = -x1;
  if (sr->flipY) std::swap(y0, y1), y0 = -y0, y1 = -y1;
  Node* n = sr->node();
  // The order bottom-left, top-left, top-right, bottom-right is what DrawQuad relies on to find
  // the edges.
  Vec3 c[4] = {n->TransformPoint({x0, y0, 0}), n->TransformPoint({x0, y1, 0}), n->TransformPoint({x1, y1, 0}),
               n->TransformPoint({x1, y0, 0})};
  // Sprite rects count y from the bottom, the renderer from the top: in a 256-pixel-high texture,
  // a 64-pixel-high rect at y 0 starts at row 192.
  SDL_FRect src{r.x, float(s.textureHeight()) - r.y - r.height, r.width, r.height};
  backend::DrawQuad(s.texture().get(), src, c, sr->color, sr->flipX, sr->flipY);
}

// The largest centred rectangle with the screen's shape that fits the output. A 1080 x 1920 screen
// in a 1920 x 1080 window scales by 0.5625 to 608 x 1080, placed at x 656.
SDL_Rect Letterbox(int outW, int outH) {
  float scale = std::min(float(outW) / P.width, float(outH) / P.height);
  int w = int(P.width * scale + 0.5f), h = int(P.height * scale + 0.5f);
  return {(outW - w) / 2, (outH - h) / 2, w, h};
}

void Present() {
  if (P.headless) {
    // Batched draw commands may still be queued; the flush carries them out on the back buffer.
    // There is no window to show.
    SDL_RenderFlush(P.renderer);
    return;
  }
  // The logical screen must stop being the render target before it can be copied from; null
  // selects the window itself.
  SDL_SetRenderTarget(P.renderer, nullptr);
  SDL_SetRenderDrawColor(P.renderer, 0, 0, 0, 255);
  SDL_RenderClear(P.renderer);
  int ow = 0, oh = 0;
  // Asks for the output size in pixels, since on a high-density display the window's own size may
  // be given in larger units.
  SDL_GetRendererOutputSize(P.renderer, &ow, &oh);
  SDL_Rect dst = Letterbox(ow, oh);
  SDL_RenderCopy(P.renderer, P.screen, nullptr, &dst);
  // Not every window has vsync (the software fallback, virtual displays): without it presenting returns
  // at once and the loop would spin every core. 75 frames a second at most still meets each vblank of
  // 60, 120 and 144 Hz displays, so real vsync keeps its pace.
  constexpr auto kMinFrame = std::chrono::microseconds(1000000 / 75);
  auto now = std::chrono::steady_clock::now();
  // Waits out the rest of the minimum frame time of about 13.3 ms: a frame ready 5 ms after the
  // last present sleeps some 8.3 ms more.
  if (now < P.lastPresent + kMinFrame) std::this_thread::sleep_until(P.lastPresent + kMinFrame);
  SDL_RenderPresent(P.renderer);
  P.lastPresent = std::chrono::steady_clock::now();
}

void RenderTargetCameras();

// Draws a whole frame into the logical screen without showing it. Layout comes first because both
// the off-screen cameras and the main one may draw canvases, and toasts come last so they lie on
// top.
void DrawFrame() {
  if (backend::layoutCanvases) backend::layoutCanvases();
  if (!P.targetsFresh) RenderTargetCameras();
  backend::RenderView(Camera::main(), P.screen, P.width, P.height, true);
  SDL_SetRenderTarget(P.renderer, P.screen);
  // RenderView has put back the view it found, so the main camera's view is set again for the
  // toasts.
  backend::SetView(backend::ViewOf(Camera::main(), P.width, P.height));
  Toasts::Draw();
  P.stale = false;
  // The off-screen pictures count for this frame only; clearing the flag makes the next DrawFrame
  // render them again.
  P.targetsFresh = false;
}

void RenderTargetCameras() {
  // Off-screen cameras first so raw images show this frame's picture.
  if (Scene* scene = SceneManager::active()) {
    std::vector<Camera*> targets;
    for (auto* cam : scene->FindObjectsOfType<Camera>())
      if (cam->enabled() && cam->targetTexture) targets.push_back(cam);
    // Lower depth draws first, so a camera that shows another camera's texture needs the higher
    // depth to get this frame's picture. Equal depths keep the order in which the scene returned
    // them.
    std::stable_sort(targets.begin(), targets.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    for (auto* cam : targets) {
      auto* tex = static_cast<SDL_Texture*>(cam->targetTexture->native(Time::frameCount()));
      if (tex)
        backend::RenderView(cam, tex, cam->targetTexture->width(), cam->targetTexture->height(),
                            cam->drawCanvases);
    }
  }
}

class RenderModule : public EngineModule {
 public:
  void Render() override {
    if (!P.renderer) return;
    // Nothing is drawn here, but both flags are reset so that the next capture or ReadScreen knows
    // its pictures are out of date.
    if (P.headless && !P.everyFrame) {
      P.stale = true;
      P.targetsFresh = false;
      return;
    }
    DrawFrame();
    Present();
  }
  void AdvanceTweens(float dt) override {
    Tweens::Advance(dt);
    Toasts::Advance(dt);
  }
  void EndFrame() override { backend::EvictIdleTextures(Time::frameCount(), kIdleTextureFrames); }
  // The order matters: textures go before the renderer that owns them, and the renderer before the
  // surface or window it draws into.
  void Shutdown() override {
    Tweens::Reset();
    Toasts::Reset();
    EventSystem::Reset();
    Input::Reset();
    Audio::Close();
    backend::DropAllNativeTextures();
    if (P.capture) SDL_DestroyTexture(P.capture);
    if (P.screen) SDL_DestroyTexture(P.screen);
    if (P.renderer) SDL_DestroyRenderer(P.renderer);
    if (P.surface) SDL_FreeSurface(P.surface);
    if (P.window) SDL_DestroyWindow(P.window);
    CloseFonts();
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Clears the old pointers and the started flag, so a later StartPresentation begins from the
    // defaults instead of returning early.
    P = Presentation();
  }
};

}  // namespace

// Window events, the input step and the pause when minimized; defined in input.cpp.
std::unique_ptr<EngineModule> MakeInputModule(SDL_Window* window, int logicalW, int logicalH);
std::unique_ptr<EngineModule> MakeUiModule();

// ---------------------------------------------------------------- backend

namespace backend {
// Empty until it is assigned, so callers test it before calling.
std::function<void()> layoutCanvases;

SDL_Renderer* Renderer() {
  return P.renderer;
}
bool Headless() {
  return P.headless;
}
// Acts only after a skipped headless frame. The flag it sets lets several captures within one
// frame share a single drawing of the off-screen cameras.
void EnsureTargetsDrawn() {
  if (P.renderer && P.stale && !P.targetsFresh) {
    RenderTargetCameras();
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

// The height alone fixes the scale: 1920 pixels at orthographicSize 9.6 give 1920 / 19.2 = 100
// pixels per unit, and a wider target just shows more at the sides. A size of zero or less falls
// back to 9.6, which also avoids dividing by zero.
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

// Turns the four corners into what SDL can draw: an upright rectangle about the quad's centre, an
// angle and a flip. Only edge lengths and the direction of the bottom edge survive, so a sheared
// quad is drawn as a plain rectangle.
void DrawQuad(Texture* texture, SDL_FRect src, const Vec3 corners[4], Color color, bool flipX, bool flipY) {
  if (!texture || color.a <= 0) return;
  auto* tex = static_cast<SDL_Texture*>(texture->native(Time::frameCount()));
  if (!tex) return;
  SDL_FPoint bl = P.view.ToPixels(corners[0].x, corners[0].y);
  SDL_FPoint tl = P.view.ToPixels(corners[1].x, corners[1].y);
  SDL_FPoint tr = P.view.ToPixels(corners[2].x, corners[2].y);
  SDL_FPoint br = P.view.ToPixels(corners[3].x, corners[3].y);
  // u runs along the bottom edge and v up the left edge, both in target pixels with y pointing
  // down.
  float ux = br.x - bl.x, uy = br.y - bl.y, vx = tl.x - bl.x, vy = tl.y - bl.y;
  float w = std::sqrt(ux * ux + uy * uy), h = std::sqrt(vx * vx + vy * vy);
  // A quad squeezed to almost nothing has no usable direction or area.
  if (w < 1e-3f || h < 1e-3f) return;
  SDL_FPoint mid{(bl.x + tr.x) * 0.5f, (bl.y + tr.y) * 0.5f};
  // Cull what lies wholly outside the target.
  float reach = (w + h) * 0.5f;
  // Half of w + h is never less than half the diagonal, so the test holds at any rotation: a 300 x
  // 400 quad reaches 250 pixels from its centre and is tested with 350.
  if (mid.x + reach < 0 || mid.y + reach < 0 || mid.x - reach > P.view.width || mid.y - reach > P.view.height)
    return;
  // The tint is stored on the texture and outlasts the draw, so it is set each time; sprites
  // sharing a texture would otherwise inherit each other's colour.
  SDL_SetTextureColorMod(tex, Uint8(std::clamp(color.r, 0.f, 1.f) * 255 + 0.5f),
                         Uint8(std::clamp(color.g, 0.f, 1.f) * 255 + 0.5f),
                         Uint8(std::clamp(color.b, 0.f, 1.f) * 255 + 0.5f));
  SDL_SetTextureAlphaMod(tex, Uint8(std::clamp(color.a, 0.f, 1.f) * 255 + 0.5f));
  // Sizes a hair off a whole pixel would send the software renderer to its scaling blit.
  if (std::abs(w - std::round(w)) < 0.01f) w = std::round(w);
  if (std::abs(h - std::round(h)) < 0.01f) h = std::round(h);
  SDL_FRect dst{mid.x - w * 0.5f, mid.y - h * 0.5f, w, h};
  SDL_Rect isrc{int(std::lround(src.x)), int(std::lround(src.y)), int(std::lround(src.w)),
                int(std::lround(src.h))};
  // A mirrored quad (negative scale) shows as a flip; explicit flips were already folded into the corners.
  bool mirrored = ux * vy - uy * vx > 0;
  // Flips are combined with xor so that two of the same kind cancel: flipY on a node with a
  // negative y scale draws upright.
  int flip = SDL_FLIP_NONE;
  if (flipX) flip ^= SDL_FLIP_HORIZONTAL;
  if (flipY) flip ^= SDL_FLIP_VERTICAL;
  // With a negative x scale and no flips the bottom edge points left, giving 180 degrees and a
  // vertical flip; the step below turns that into a full turn with a horizontal flip, which is the
  // mirror image wanted.
  if (mirrored) flip ^= SDL_FLIP_VERTICAL;
  // Both the target's y axis and SDL's angles run clockwise on screen, so the angle needs no
  // change of sign.
  double angle = std::atan2(uy, ux) * 180.0 / M_PI;
  if (std::abs(angle) > 90.0 + 1e-3 && (flip & SDL_FLIP_VERTICAL)) {
    // A vertical flip turned upside down is a horizontal flip.
    angle += 180.0;
    flip ^= SDL_FLIP_VERTICAL | SDL_FLIP_HORIZONTAL;
  }
  if (std::abs(angle) < 1e-3 && flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(P.renderer, tex, &isrc, &dst);
  else
    SDL_RenderCopyExF(P.renderer, tex, &isrc, &dst, angle, nullptr, SDL_RendererFlip(flip));
}

// Cuts the sprite into a 3 x 3 grid: corners keep their scaled size, edges stretch along one
// direction and the centre along both. Only the bottom-left and top-right corners are read, so
// rotation is ignored.
void DrawSliced(const Sprite& s, const Vec3 corners[4], Color color, float borderScale) {
  SDL_FPoint bl = P.view.ToPixels(corners[0].x, corners[0].y);
  SDL_FPoint tr = P.view.ToPixels(corners[2].x, corners[2].y);
  Rect r = s.rect();
  float L = s.border[0], B = s.border[1], R = s.border[2], T = s.border[3];
  float top0 = float(s.textureHeight()) - r.y - r.height;
  // Cut positions in the texture: a 100-pixel-wide sprite at x 0 with 20-pixel side borders is cut
  // at 0, 20, 80 and 100. The rows below run from the top, so the top border comes first there.
  float sx[4] = {r.x, r.x + L, r.x + r.width - R, r.x + r.width};
  float sy[4] = {top0, top0 + T, top0 + r.height - B, top0 + r.height};
  float left = std::min(bl.x, tr.x), right = std::max(bl.x, tr.x), top = std::min(bl.y, tr.y),
        bottom = std::max(bl.y, tr.y);
  float dl = L * borderScale, dr = R * borderScale, dt = T * borderScale, db = B * borderScale;
  float w = right - left, h = bottom - top;
  // When opposite borders do not fit, each takes half and the middle vanishes: 20 + 20 in a width
  // of 30 become 15 + 15.
  if (dl + dr > w) dl = dr = w * 0.5f;
  if (dt + db > h) dt = db = h * 0.5f;
  // Whole-pixel seams: the renderer rounds each piece on its own, which otherwise leaves a gap between
  // neighbours.
  float dx[4] = {std::round(left), std::round(left + dl), std::round(right - dr), std::round(right)};
  float dy[4] = {std::round(top), std::round(top + dt), std::round(bottom - db), std::round(bottom)};
  auto* tex = static_cast<SDL_Texture*>(s.texture()->native(Time::frameCount()));
  if (!tex || color.a <= 0) return;
  SDL_SetTextureColorMod(tex, Uint8(std::clamp(color.r, 0.f, 1.f) * 255 + 0.5f),
                         Uint8(std::clamp(color.g, 0.f, 1.f) * 255 + 0.5f),
                         Uint8(std::clamp(color.b, 0.f, 1.f) * 255 + 0.5f));
  SDL_SetTextureAlphaMod(tex, Uint8(std::clamp(color.a, 0.f, 1.f) * 255 + 0.5f));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      SDL_Rect src{int(std::lround(sx[i])), int(std::lround(sy[j])), int(std::lround(sx[i + 1] - sx[i])),
                   int(std::lround(sy[j + 1] - sy[j]))};
      SDL_FRect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
      // Drops pieces without area, such as the edges of a sprite with no border, for which the
      // centre piece covers everything.
      if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
      SDL_RenderCopyF(P.renderer, tex, &src, &dst);
    }
}

void FillRect(SDL_FRect r, Color c) {
  // The clear in RenderView leaves the blend mode at none, so translucent fills need it set again
  // here.
  SDL_SetRenderDrawBlendMode(P.renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(P.renderer, Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), Uint8(c.a * 255));
  SDL_RenderFillRectF(P.renderer, &r);
}

// Narrows the clip to the part shared with the current one: {50, 50, 100, 100} pushed on {0, 0,
// 100, 100} gives {50, 50, 50, 50}.
void PushClip(SDL_Rect r) {
  if (!P.clips.empty()) {
    SDL_Rect out;
    // Rectangles that do not meet are stored as an empty one, so whatever is pushed on top stays
    // empty too.
    if (!SDL_IntersectRect(&r, &P.clips.back(), &out)) out = {0, 0, 0, 0};
    r = out;
  }
  P.clips.push_back(r);
  // Only the renderer receives this one-pixel clip outside the target; the stack keeps the true
  // empty rectangle for later intersections.
  if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1};  // SDL treats an empty clip as none
  SDL_RenderSetClipRect(P.renderer, &r);
}

void PopClip() {
  if (!P.clips.empty()) P.clips.pop_back();
  SDL_RenderSetClipRect(P.renderer, P.clips.empty() ? nullptr : &P.clips.back());
}

// One complete pass: clear, collect, sort, draw. It restores the view but not the render target,
// so a caller that needs its former target must save it and set it again.
void RenderView(const Camera* camera, SDL_Texture* target, int w, int h, bool drawCanvases) {
  if (!P.renderer) return;
  if (target) SDL_SetRenderTarget(P.renderer, target);
  P.clips.clear();
  SDL_RenderSetClipRect(P.renderer, nullptr);
  View saved = P.view;
  P.view = ViewOf(camera, w, h);
  // A camera with clearColor off draws over what the target already holds. Without a camera the
  // target is cleared to opaque black.
  if (!camera || camera->clearColor) {
    Color bg = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    SDL_SetRenderDrawBlendMode(P.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(P.renderer, Uint8(bg.r * 255), Uint8(bg.g * 255), Uint8(bg.b * 255),
                           Uint8(bg.a * 255));
    SDL_RenderClear(P.renderer);
  }
  std::vector<DrawItem> items;
  items.reserve(256);
  int seq = 0;
  uint32_t mask = camera ? camera->cullingMask : 0xffffffffu;
  if (camera && camera->subtree) {
    Collect(*camera->subtree, mask, camera, drawCanvases, false, seq, items);
  } else if (Scene* scene = SceneManager::active()) {
    const Camera* canvasCam = camera;
    // seq runs on across the roots, so ties follow the hierarchy order of the whole scene.
    for (auto& root : scene->roots()) Collect(*root, mask, canvasCam, drawCanvases, false, seq, items);
  }
  // The sort must be stable: items with orders 0, 5, 0 are drawn first, third, second, which keeps
  // the two equal ones in hierarchy order.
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
    SDL_RenderSetClipRect(P.renderer, nullptr);
  }
}

}  // namespace backend

// ---------------------------------------------------------------- Camera

void Camera::Awake() {}

// Searches the scene once per frame and then serves the remembered camera while it is alive,
// active and enabled. A tag changed after the first call therefore shows from the next frame on.
Camera* Camera::main() {
  static long cached_frame = -1;
  static Ref<Camera> cached;
  long frame = Time::frameCount();
  if (cached_frame == frame && cached && cached->isActiveAndEnabled()) return cached.get();
  Camera* found = nullptr;
  if (Scene* scene = SceneManager::active()) {
    for (auto* cam : scene->FindObjectsOfType<Camera>()) {
      if (!cam->enabled() || cam->targetTexture) continue;
      if (cam->node()->tag() == "MainCamera") {
        found = cam;
        break;
      }
      // The first enabled camera without a target is kept as a fallback while the search goes on
      // for a tagged one.
      if (!found) found = cam;
    }
  }
  // The default camera is not remembered, so a camera added later in the same frame is found at
  // once.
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

// With the camera at (0, 0, -10), size 9.6 and a 1080 x 1920 screen, world (1, 2, 0) gives (640,
// 1160, 10). The view counts y from the top, hence the subtraction; z is the distance from the
// camera.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  backend::View v = backend::ViewOf(this, pixelWidth(), pixelHeight());
  SDL_FPoint p = v.ToPixels(world.x, world.y);
  return {p.x, v.height - p.y, world.z - viewPosition().z};
}

// The inverse of WorldToScreenPoint when z is passed back as well: (640, 1160, 10) returns to (1,
// 2, 0).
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
  // Before the start this is the requested size; afterwards it is the size in use, which is at
  // least 16.
  return P.started ? P.width : Engine::Get().options().screenWidth;
}
int ScreenHeight() {
  return P.started ? P.height : Engine::Get().options().screenHeight;
}
bool PresentationStarted() {
  return P.started;
}

// Does nothing when already started. A failure to open video or a window leads to a headless run;
// failing to get the software renderer as well throws.
void StartPresentation(const EngineOptions& options) {
  if (P.started) return;
  P.headless = options.headless;
  P.width = std::max(16, options.screenWidth);
  P.height = std::max(16, options.screenHeight);
  if (P.headless) {
    // Must precede the video start below, which is when SDL picks its driver. The override
    // priority also beats a driver named in the environment.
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
  if (!P.headless) {
    // A portrait window taller than the screen (a 768-pixel laptop) would hide the bottom of the game:
    // shrink it, keeping its shape, to the usable area less room for the title bar.
    int ww = std::max(16, options.windowWidth), wh = std::max(16, options.windowHeight);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      // Never enlarges: a 540 x 960 window on a usable area of 1366 x 728 shrinks by about 0.698
      // to 376 x 669.
      float k = std::min({1.0f, usable.w * 0.95f / ww, usable.h * 0.92f / wh});
      ww = std::max(16, int(ww * k));
      wh = std::max(16, int(wh * k));
    }
    P.window = SDL_CreateWindow("Lumoria", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (P.window) {
      // Target textures are required because the logical screen and the off-screen cameras are
      // drawn into textures. The software fallback asks for no vsync, and the wait in Present then
      // sets the pace.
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
    // The software renderer draws straight into this surface, so it has to outlive the renderer.
    P.surface = SDL_CreateRGBSurfaceWithFormat(0, P.width, P.height, 32, SDL_PIXELFORMAT_ARGB8888);
    P.renderer = SDL_CreateSoftwareRenderer(P.surface);
    if (!P.renderer) throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
  }
  P.screen =
      SDL_CreateTexture(P.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, P.width, P.height);
  SDL_SetTextureScaleMode(P.screen, SDL_ScaleModeLinear);
  // Copying replaces the window's pixels outright; with blending, a camera background of alpha 0
  // would let the black behind it through.
  SDL_SetTextureBlendMode(P.screen, SDL_BLENDMODE_NONE);
  P.started = true;
  // Gives the drawing helpers a usable mapping before the first pass sets one.
  P.view = backend::ViewOf(nullptr, P.width, P.height);
  Audio::Open();
  AndroidHelper::SetLaunchHandler(!P.headless);
  Engine& e = Engine::Get();
  e.AddModule(MakeInputModule(P.window, P.width, P.height));
  e.AddModule(MakeUiModule());
  e.AddModule(std::make_unique<RenderModule>());
  // Background scene loads warm sprites through the same cache the game uses.
  SceneManager::SetPreloader(
      [](const std::string& path) -> std::shared_ptr<void> { return LoadSprite(path); });
}

// Draws into a kept off-screen texture and reads it back, leaving the logical screen untouched.
// Without a renderer or with a size of zero or less it returns a picture that nothing was drawn
// into, negative sides counted as 0.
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
  // RenderView leaves the capture texture as the target, so the former one is remembered here and
  // set again after the read.
  SDL_Texture* old = SDL_GetRenderTarget(P.renderer);
  backend::RenderView(camera, target, width, height, camera->drawCanvases);
  if (includeOverlays) {
    backend::View saved = backend::CurrentView();
    // RenderView has already put its view back, so the overlays need the capture's own view,
    // scaled to the picture's size.
    backend::SetView(backend::ViewOf(camera, width, height));
    Toasts::Draw();
    backend::SetView(saved);
  }
  // Reads the current render target, so it has to come before the old target is restored. This
  // format is R, G, B, A in byte order on any machine, as Picture stores it.
  SDL_RenderReadPixels(P.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pic.data(), width * 4);
  // 24-bit picture: whatever the clear left in alpha does not count.
  uint8_t* d = pic.data();
  // Visits the fourth byte of each pixel: bytes 3 and 7 in a 2 x 1 picture.
  for (size_t i = 3, n = size_t(width) * height * 4; i < n; i += 4) d[i] = 255;
  SDL_SetRenderTarget(P.renderer, old);
  return pic;
}

void SetRenderEveryFrame(bool value) {
  P.everyFrame = value;
}

Picture ReadScreen() {
  Picture pic(P.width, P.height, false);
  if (!P.renderer || !P.screen) return pic;
  // After skipped headless frames the screen is drawn now, reusing off-screen pictures a capture
  // has just made. DrawFrame clears the flag, so further reads before the next skipped frame only
  // copy pixels.
  if (P.stale) DrawFrame();
  SDL_Texture* old = SDL_GetRenderTarget(P.renderer);
  SDL_SetRenderTarget(P.renderer, P.screen);
  SDL_RenderReadPixels(P.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pic.data(), P.width * 4);
  SDL_SetRenderTarget(P.renderer, old);
  for (size_t i = 3; i < size_t(P.width) * P.height * 4; i += 4) pic.data()[i] = 255;
  return pic;
}

}  // namespace platform
