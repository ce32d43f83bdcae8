// Writing a frame down: the sorted pass over sprites and canvases, quads, nine-slices, fills and clips,
// each culled against the target and the clip before it becomes an operation.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/host/presentation.h"
#include "platform/core/routines.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

namespace platform {

using host::Cmd;
using host::Emit;
using host::P;

namespace {

// One thing to draw, holding either a sprite or a canvas and a null in the other field; RenderView
// tells the two apart by testing sprite.
struct DrawItem {
  int order;
  int seq;
  SpriteRenderer* sprite;
  Canvas* canvas;
};

// Walks the tree depth first, a parent before its children. An inactive or group-hidden node ends
// the walk for its whole subtree, while a layer outside the mask hides just the node itself and
// its children are still visited.
void Collect(const Node& n, uint32_t mask, const Camera* cam, bool canvases, bool insideCanvas, int& seq,
             std::vector<DrawItem>& out) {
  if (!n.activeInHierarchy() || HiddenByGroup(n)) return;
  bool visible = (mask >> (n.layer() & 31)) & 1u;
  if (Canvas* c = n.GetComponent<Canvas>(); c && c->enabled()) {
    // A canvas nested in another gets an item of its own only with overrideSorting. With a null
    // camera the test picks the canvases that have no camera.
    if ((!insideCanvas || c->overrideSorting) && visible && canvases && c->camera() == cam)
      out.push_back({c->sortingOrder, seq++, nullptr, c});
    // Set even when the canvas was not listed, for instance because it belongs to another camera,
    // so sprites below an enabled canvas are never collected here. The flag is passed by value, so
    // siblings of this node are not affected.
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
  // The pivot is a fraction of the sprite's size and becomes the local origin: 100 pixels wide at
  // 100 pixels a unit with pivot 0.25 spans -0.25 to 0.75.
  float x0 = -s.pivot().x * r.width / ppu, y0 = -s.pivot().y * r.height / ppu;
  float x1 = x0 + r.width / ppu, y1 = y0 + r.height / ppu;
  // Mirrors the box about the pivot: -0.25 to 0.75 becomes -0.75 to 0.25. Swapping before negating
  // keeps x0 below x1, so the corners keep their order and the mirroring of the picture itself is
  // left to the flip flags given to DrawQuad.
  if (sr->flipX) std::swap(x0, x1), x0 = -x0, x1 = -x1;
  if (sr->flipY) std::swap(y0, y1), y0 = -y0, y1 = -y1;
  Node* n = sr->node();
  // The order is bottom left, top left, top right, bottom right, which DrawQuad and DrawSliced
  // rely on.
  Vec3 c[4] = {n->TransformPoint({x0, y0, 0}), n->TransformPoint({x0, y1, 0}), n->TransformPoint({x1, y1, 0}),
               n->TransformPoint({x1, y0, 0})};
  // Sprite rectangles count y from the bottom of the texture, source rectangles from the top: in a
  // texture 256 high, a sprite at y 0 with height 64 starts at row 192.
  SDL_FRect src{r.x, float(s.textureHeight()) - r.y - r.height, r.width, r.height};
  backend::DrawQuad(s.texture().get(), src, c, sr->color, sr->flipX, sr->flipY);
}
}  // namespace

namespace backend {

// The scale comes from the height alone: 1920 pixels at an orthographic size of 9.6 give 1920 /
// 19.2 = 100 pixels a unit, and a wider target just shows more at the sides. A size of zero or
// less falls back to 9.6, which keeps the division sound.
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
// Rounds to nearest after clamping, so 0.5 gives 128 and values outside 0 to 1 cannot wrap round.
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
      // For a clip from x 0 to 100, a picture starting at 150 is culled but its decode is asked
      // for, while one starting at 250 lies past the margin and is left alone. The same margin
      // applies vertically, and both must hold.
      if (texture && P.backgroundLoads && texture->kind() == Texture::Kind::File && !texture->resident() &&
          maxx > c.x - c.w && maxy > c.y - c.h && minx < c.x + 2 * c.w && miny < c.y + 2 * c.h)
        backend::AskDecode(texture, false);
      return true;
    }
  }
  return maxx < 0 || maxy < 0 || minx > P.view.width || miny > P.view.height;
}
}  // namespace

// Tests the exact bounds of the four corners, so it holds for turned quads too. No texture is
// passed to Culled, so asking here starts no decode.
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
  // u runs along the bottom edge and v up the left one, in pixels; their lengths are the drawn
  // size, and the direction of u gives the angle.
  float ux = br.x - bl.x, uy = br.y - bl.y, vx = tl.x - bl.x, vy = tl.y - bl.y;
  float w = std::sqrt(ux * ux + uy * uy), h = std::sqrt(vx * vx + vy * vy);
  if (w < 1e-3f || h < 1e-3f) return;
  SDL_FPoint mid{(bl.x + tr.x) * 0.5f, (bl.y + tr.y) * 0.5f};
  // Cull what lies wholly outside the target or the clip.
  float reach = (w + h) * 0.5f;
  // Half of width plus height is at least half the diagonal, so this box holds the quad at any
  // angle: for 30 by 40 the reach is 35 and the half diagonal 25.
  if (Culled(mid.x - reach, mid.y - reach, mid.x + reach, mid.y + reach, texture)) return;
  Cmd c;
  c.kind = Cmd::Copy;
  c.texture = texture;
  // FlatAlong keeps its answers by serial and version, so a picture whose version has changed is
  // scanned again instead of getting the old answer.
  c.serial = texture->serial();
  c.version = texture->version();
  c.r = Byte(color.r);
  c.g = Byte(color.g);
  c.b = Byte(color.b);
  c.a = Byte(color.a);
  // Sizes a hair off a whole pixel would send the software renderer to its scaling blit.
  if (std::abs(w - std::round(w)) < 0.01f) w = std::round(w);
  if (std::abs(h - std::round(h)) < 0.01f) h = std::round(h);
  // The rectangle is the quad before turning, centred on its middle; BoxOf turns it about that
  // same point to find the pixels touched.
  c.dst = {mid.x - w * 0.5f, mid.y - h * 0.5f, w, h};
  c.src = {int(std::lround(src.x)), int(std::lround(src.y)), int(std::lround(src.w)), int(std::lround(src.h))};
  // A mirrored quad (negative scale) shows as a flip; explicit flips were already folded into the corners.
  bool mirrored = ux * vy - uy * vx > 0;
  // An upright quad of 100 by 50 has u = (100, 0) and v = (0, -50), as pixel y runs down, and a
  // product of -5000; a positive product therefore means mirrored. The flips are combined by
  // exclusive or, so a mirrored quad with flipY set ends up with no vertical flip.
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
  // Rounding can leave a tiny angle on a level quad. It must become exactly 0, since BoxOf,
  // CutSafe and CutFlatCopy treat any other value as a turned copy.
  c.angle = std::abs(angle) < 1e-3 ? 0 : angle;
  c.flip = uint8_t(flip);
  Emit(c);
}

// Uses just two opposite corners and sorts them, so the panel is drawn level and unmirrored
// whatever the node's turn. Borders are in texels, ordered left, bottom, right, top.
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
  // Borders too big for the panel get half of it each: 40 and 40 on a width of 60 become 30 and
  // 30, leaving a middle of no width that the loop below skips.
  if (dl + dr > w) dl = dr = w * 0.5f;
  if (dt + db > h) dt = db = h * 0.5f;
  // Whole-pixel seams: the renderer rounds each piece on its own, which otherwise leaves a gap between
  // neighbours.
  // In a window the pixels that count are the window's, not the logical screen's.
  const float k = P.outScale;
  // Rounds in output pixels and converts back: with k = 1.5 and no offset, 10.2 becomes 15.3, then
  // 15, then 10. Neighbouring pieces share the same snapped edge, so they meet exactly.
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
      // Borders of zero and squeezed middles give empty pieces, which are left out.
      if (c.src.w <= 0 || c.src.h <= 0 || c.dst.w <= 0 || c.dst.h <= 0) continue;
      Emit(c);
    }
}

// The rectangle is already in target pixels and does not go through P.view.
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

// Each clip is narrowed by the one around it and emitted whole, because a Clip operation replaces
// the previous clip rather than adding to it.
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

// Emits the outer clip again, since the operation list has no notion of nesting.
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

// Draws one camera's view: clear, collect, sort, draw. P.view is put back at the end but the clip
// stack is emptied, so no clip of the caller's survives the call. While P.record is set, the
// renderer's target and clip are not touched here.
void RenderView(const Camera* camera, SDL_Texture* target, int w, int h, bool drawCanvases) {
  if (!P.renderer) return;
  if (target && !P.record) SDL_SetRenderTarget(P.renderer, target);
  P.clips.clear();
  if (!P.record) SDL_RenderSetClipRect(P.renderer, nullptr);
  View saved = P.view;
  P.view = ViewOf(camera, w, h);
  // No camera means a clear to opaque black; a camera with clearColor off draws over what the
  // target holds.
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
  // A camera with a subtree draws that branch in place of the active scene.
  if (camera && camera->subtree) {
    Collect(*camera->subtree, mask, camera, drawCanvases, false, seq, items);
  } else if (Scene* scene = SceneManager::active()) {
    const Camera* canvasCam = camera;
    for (auto& root : scene->roots()) Collect(*root, mask, canvasCam, drawCanvases, false, seq, items);
  }
  // Stability matters: items of equal order keep the order of the tree walk, so later nodes cover
  // earlier ones. Orders 0, 5, 0 draw as first, third, second.
  std::stable_sort(items.begin(), items.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; });
  for (auto& it : items) {
    if (it.sprite)
      DrawSprite(it.sprite);
    else
      DrawCanvas(it.canvas);
  }
  P.view = saved;
  // A clip left open by a canvas would otherwise carry over into the operations that follow this
  // view.
  if (!P.clips.empty()) {
    P.clips.clear();
    Cmd c;
    c.kind = Cmd::Unclip;
    Emit(c);
  }
}

}  // namespace backend

}  // namespace platform
