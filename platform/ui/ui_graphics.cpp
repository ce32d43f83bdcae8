// Images, raw images and the canvas drawing pass.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/app.h"
#include "platform/render/render_backend.h"
#include "platform/core/routines.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

namespace platform {

// Draws the interface by walking a canvas's node tree depth first, parents before children,
// gathering group alpha and clip rects on the way down and handing quads to the render backend.
// The walk leaves the alpha in g_alpha just before each Draw, and images read it from there, so
// the two must stay in step. CanvasesInDrawOrder decides which canvases get a walk of their own
// and in what order; DrawCanvas runs one such walk. Clip rects and sliced borders are measured
// with the backend's current view, so that must be set before drawing.
const std::shared_ptr<Texture>& WhiteTexture() {
  static std::shared_ptr<Texture> white = [] {
    auto t = Texture::Create(1, 1, true);
    t->SetPixel(0, 0, {1, 1, 1, 1});
    t->Apply();
    return t;
  }();
  return white;
}

void Graphic::Awake() {
  if (!node()->GetComponent<RectTransform>()) node()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const {
  return node() ? node()->GetComponent<RectTransform>() : nullptr;
}

// Looks the groups up from the node itself, so unlike Faded it does not depend on a walk being
// under way.
Color Graphic::effectiveColor() const {
  GroupState g = GroupsOf(node());
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * g.alpha};
}

namespace {
Color Faded(const Graphic& g, float alpha) {
  return {g.color.r * g.tint.r, g.color.g * g.tint.g, g.color.b * g.tint.b, g.color.a * g.tint.a * alpha};
}
float g_alpha = 1;  // canvas-group alpha of the node being drawn

void Corners(const RectTransform* rt, Vec3 c[4]) {
  rt->GetWorldCorners(c);
}
}  // namespace

void Image::Draw() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Color c = Faded(*this, g_alpha);
  if (c.a <= 0) return;
  Vec3 corners[4];
  if (preserveAspect && sprite && sprite->rect().height > 0) {
    Rect r = rt->rect();
    float aspect = sprite->rect().width / sprite->rect().height;
    float w = r.width, h = r.height;
    // Shrinks the side that is too long: a square sprite in a 200 by 100 rect has 2 > 1, so w
    // becomes 100 and h stays. The max keeps a zero height from dividing.
    if (w / std::max(h, 1e-3f) > aspect)
      w = h * aspect;
    else
      h = w / aspect;
    // The pivot shares out the spare room: with 100 left over and a pivot of 0.5 the picture moves
    // in by 50.
    float x = r.x + (r.width - w) * rt->pivot.x, y = r.y + (r.height - h) * rt->pivot.y;
    Node* n = node();
    corners[0] = n->TransformPoint({x, y, 0});
    corners[1] = n->TransformPoint({x, y + h, 0});
    corners[2] = n->TransformPoint({x + w, y + h, 0});
    corners[3] = n->TransformPoint({x + w, y, 0});
  } else {
    Corners(rt, corners);
  }
  if (!sprite) {
    backend::DrawQuad(WhiteTexture().get(), {0, 0, 1, 1}, corners, c, false, false);
    return;
  }
  const Sprite& s = *sprite;
  bool hasBorder = s.border[0] > 0 || s.border[1] > 0 || s.border[2] > 0 || s.border[3] > 0;
  if (type == Type::Sliced && hasBorder) {
    // Screen pixels per sprite pixel, for the border widths: node scale 0.01, view ppu 100 and a
    // sprite of 200 pixels per unit give 0.5. The abs keeps a mirrored node from turning it
    // negative.
    float scale = std::abs(node()->lossyScale().x) * backend::CurrentView().ppu * 100.0f / s.pixelsPerUnit();
    backend::DrawSliced(s, corners, c, scale);
    return;
  }
  Rect r = s.rect();
  // Sprite rects count y from the bottom, the source rect from the top: in a 256 high texture, y 0
  // and height 64 start at 192.
  SDL_FRect src{r.x, float(s.textureHeight()) - r.y - r.height, r.width, r.height};
  backend::DrawQuad(s.texture().get(), src, corners, c, false, false);
}

void Image::SetNativeSize() {
  if (!sprite) return;
  if (auto* rt = rectTransform()) {
    float k = 100.0f / sprite->pixelsPerUnit();
    rt->sizeDelta = {sprite->rect().width * k, sprite->rect().height * k};
  }
}

void Image::DumpFields(FieldWriter& w) const {
  w.Bool("enabled", enabled());
  if (sprite)
    w.Text("sprite", sprite->name());
  else
    w.Null("sprite");
  w.Numbers("color", {color.r, color.g, color.b, color.a});
  w.Bool("raycastTarget", raycastTarget);
}

void RawImage::Draw() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Color c = Faded(*this, g_alpha);
  Vec3 corners[4];
  Corners(rt, corners);
  Texture* t = texture ? texture.get() : WhiteTexture().get();
  float tw = float(t->width()), th = float(t->height());
  // uvRect is in fractions with y from the bottom, hence the flip: y 0.25 and height 0.5 of 100
  // rows start at row 25.
  SDL_FRect src{uvRect.x * tw, (1 - uvRect.y - uvRect.height) * th, uvRect.width * tw, uvRect.height * th};
  backend::DrawQuad(t, src, corners, c, false, false);
}

void RawImage::DumpFields(FieldWriter& w) const {
  w.Bool("enabled", enabled());
  if (texture) {
    w.Text("texture", texture->name());
    w.Numbers("textureSize", {double(texture->width()), double(texture->height())});
  } else {
    w.Null("texture");
  }
  w.Numbers("color", {color.r, color.g, color.b, color.a});
}

// ---------------------------------------------------------------- canvas pass

bool ClipsChildren(const Node& n) {
  if (auto* m = n.GetComponent<RectMask2D>(); m && m->enabled()) return true;
  if (auto* sr = n.GetComponent<ScrollRect>(); sr && sr->enabled() && !sr->viewport) return true;
  // With a viewport set, the clipping falls to that node, found here only when it is a direct
  // child of the scroll view.
  if (Node* p = n.parent())
    if (auto* sr = p->GetComponent<ScrollRect>();
        sr && sr->enabled() && sr->viewport && sr->viewport->node() == &n)
      return true;
  return false;
}

namespace {
// The upright box round all four corners, so a rotated rect clips to its bounds.
SDL_Rect PixelRect(const RectTransform& rt) {
  Vec3 c[4];
  rt.GetWorldCorners(c);
  const backend::View& v = backend::CurrentView();
  float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
  for (auto& p : c) {
    SDL_FPoint q = v.ToPixels(p.x, p.y);
    minx = std::min(minx, q.x);
    maxx = std::max(maxx, q.x);
    miny = std::min(miny, q.y);
    maxy = std::max(maxy, q.y);
  }
  // Rounds the edges, not the size, so rects that share an edge still meet: 10.4 to 20.6 becomes
  // 10 to 21, width 11.
  int x0 = int(std::floor(minx + 0.5f)), y0 = int(std::floor(miny + 0.5f));
  int x1 = int(std::floor(maxx + 0.5f)), y1 = int(std::floor(maxy + 0.5f));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void DrawNode(Node& n, Node* canvasRoot, float alpha) {
  if (!n.activeInHierarchy()) return;
  // Such a canvas has its own place in the draw order. The root is exempt, or its own walk would
  // stop here at once.
  if (&n != canvasRoot)
    if (auto* c = n.GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) return;
  // Groups multiply, 0.5 over 0.8 giving 0.4, unless one ignores its parents and starts again from
  // its own alpha.
  for (auto* cg : n.GetComponents<CanvasGroup>())
    if (cg->enabled()) alpha = cg->ignoreParentGroups ? cg->alpha : alpha * cg->alpha;
  // Faded out: nothing below can show.
  if (alpha <= 0 || HiddenByGroup(n)) return;
  for (auto* g : n.GetComponents<Graphic>())
    if (g->enabled()) {
      g_alpha = alpha;
      g->Draw();
    }
  // Pushed after the node's own graphics, so only the children are clipped; the flag keeps push
  // and pop paired.
  bool clip = false;
  if (!n.children().empty() && ClipsChildren(n))
    if (auto* rt = n.GetComponent<RectTransform>()) {
      backend::PushClip(PixelRect(*rt));
      clip = true;
    }
  for (auto& child : n.children()) DrawNode(*child, canvasRoot, alpha);
  if (clip) backend::PopClip();
}
}  // namespace

namespace backend {
void DrawCanvas(Canvas* canvas) {
  if (!canvas || !canvas->node()) return;
  // Groups above a nested canvas still fade it.
  float alpha = canvas->node()->parent() ? GroupsOf(canvas->node()->parent()).alpha : 1.0f;
  DrawNode(*canvas->node(), canvas->node(), alpha);
  // Back to full, so a Draw outside the walk does not inherit the last node's fade.
  g_alpha = 1;
}
}  // namespace backend

namespace {
// Where a node stands in its scene's hierarchy: the sibling indices from its root down.
std::vector<int> HierarchyPlace(const Node& n, const Scene& scene) {
  std::vector<int> place;
  const Node* at = &n;
  for (; at->parent(); at = at->parent()) place.push_back(at->GetSiblingIndex());
  const auto& roots = scene.roots();
  for (size_t i = 0; i < roots.size(); ++i)
    if (roots[i].get() == at) place.push_back(static_cast<int>(i));
  // Collected from the node up, so child 2 of child 0 of root 3 reads 2, 0, 3 and is turned into
  // 3, 0, 2.
  std::reverse(place.begin(), place.end());
  return place;
}
}  // namespace

std::vector<Canvas*> CanvasesInDrawOrder() {
  // Within a frame the list is reused: every pointer event asks for it.
  static long cachedFrame = -1;
  static Scene* cachedScene = nullptr;
  static std::vector<Ref<Canvas>> cached;
  std::vector<Canvas*> out;
  Scene* scene = SceneManager::active();
  if (!scene) return out;
  bool inFrame = Engine::Get().inFrame();
  if (inFrame && cachedFrame == Time::frameCount() && cachedScene == scene) {
    // Refs are checked again because a canvas may have gone or been disabled since the list was
    // built; one enabled later in the frame waits for the next rebuild.
    for (auto& r : cached)
      if (Canvas* c = r.get(); c && c->enabled()) out.push_back(c);
    return out;
  }
  // The canvases keep their own list, so this never walks the scene (a large grid is thousands of nodes).
  std::vector<std::pair<std::vector<int>, Canvas*>> found;
  for (Canvas* c : Canvas::all()) {
    Node* n = c->node();
    if (!n || n->scene() != scene || !c->isActiveAndEnabled()) continue;
    Node* p = n->parent();
    bool nested = p && p->GetComponentInParent<Canvas>();
    // Other nested canvases are drawn by the walk of the canvas above, and listing them too would
    // draw them twice.
    if (!nested || c->overrideSorting) found.emplace_back(HierarchyPlace(*n, *scene), c);
  }
  // By sorting order; ties in hierarchy order.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.second->sortingOrder != b.second->sortingOrder) return a.second->sortingOrder < b.second->sortingOrder;
    // Compares index by index, and a shorter path that matches so far comes first, so a parent
    // precedes its descendants.
    return a.first < b.first;
  });
  for (auto& [place, c] : found) out.push_back(c);
  cached.assign(out.begin(), out.end());
  // The -1 keeps a list built outside a frame from being reused inside one.
  cachedFrame = inFrame ? Time::frameCount() : -1;
  cachedScene = scene;
  return out;
}

}  // namespace platform
