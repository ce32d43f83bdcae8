// Rect layout, canvases, canvas groups, grid layout and screen-point conversions.
#include <algorithm>
#include <cmath>

#include "platform/render/render.h"
#include "platform/render/render_backend.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

namespace platform {

// ---------------------------------------------------------------- RectTransform

RectTransform* RectTransform::parentRect() const {
  // Only the direct parent is asked. A plain node in between cuts the chain, and the rect is then
  // sized and placed as if it had no parent.
  Node* p = node() ? node()->parent() : nullptr;
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

// The result is in the node's own space with the pivot at the origin. sizeDelta is added to the
// span between the anchors: under a parent 200 wide, anchors 0 and 1 with sizeDelta.x of -20 give
// a width of 180, and a pivot of 0.5 puts x at -90. Nothing is cached, so each call walks up the
// parent rects.
Rect RectTransform::rect() const {
  Vec2 size = sizeDelta;
  if (RectTransform* parent = parentRect()) {
    Rect pr = parent->rect();
    size.x += pr.width * (anchorMax.x - anchorMin.x);
    size.y += pr.height * (anchorMax.y - anchorMin.y);
  }
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

namespace {
// The point in the parent's space from which anchored positions are measured, found by going the
// pivot's fraction of the way between the anchors. A parent 200 wide with its pivot at 0.5 starts
// at x = -100, so anchors 0 and 1 with a pivot of 0.25 give -50. Without a parent rect, anchored
// and local position are the same.
Vec2 AnchorReference(const RectTransform& rt) {
  RectTransform* parent = rt.parentRect();
  if (!parent) return {0, 0};
  Rect pr = parent->rect();
  float ax = rt.anchorMin.x + (rt.anchorMax.x - rt.anchorMin.x) * rt.pivot.x;
  float ay = rt.anchorMin.y + (rt.anchorMax.y - rt.anchorMin.y) * rt.pivot.y;
  return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}
}  // namespace

// Keeps the anchored position true when other code moves the node directly. written_ is the local
// position last recorded; if the node has left it, the offset is worked out again from where the
// node stands now. Otherwise anchored_ is kept, so a parent's resize takes effect only at the next
// Layout.
void RectTransform::Sync() const {
  if (!node()) return;
  Vec3 local = node()->localPosition();
  if (written_.x > 1e29f) {
    // A fresh rect starts at its anchors unless code placed the node already.
    written_ = local;
    Vec2 ref = AnchorReference(*this);
    anchored_ = {local.x - ref.x, local.y - ref.y};
    return;
  }
  // z takes no part, so a change of depth alone does not count as a move.
  if (local.x != written_.x || local.y != written_.y) {
    Vec2 ref = AnchorReference(*this);
    anchored_ = {local.x - ref.x, local.y - ref.y};
    written_ = local;
  }
}

Vec2 RectTransform::anchoredPosition() const {
  Sync();
  return anchored_;
}

void RectTransform::anchoredPosition(Vec2 value) {
  // An outside move must be absorbed before the new value is stored. Otherwise the Sync inside
  // Layout would find the node away from written_ and overwrite the value with an offset from the
  // old place.
  Sync();
  anchored_ = value;
  Layout();
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  // Comes last because it places the node against the anchors just set.
  anchoredPosition({0, 0});
}

void RectTransform::Layout() {
  if (!node()) return;
  // A node moved by other code since the last pass stays where it was put: Sync turns its place
  // into a new offset, and the lines below arrive at the same point.
  Sync();
  Vec2 ref = AnchorReference(*this);
  Vec3 local = node()->localPosition();
  local.x = ref.x + anchored_.x;
  local.y = ref.y + anchored_.y;
  node()->localPosition(local);
  written_ = local;
}

// Corners run bottom left, top left, top right, bottom right. Without a node, out is left
// untouched.
void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  Rect r = rect();
  if (!node()) return;
  out[0] = node()->TransformPoint({r.x, r.y, 0});
  out[1] = node()->TransformPoint({r.x, r.y + r.height, 0});
  out[2] = node()->TransformPoint({r.x + r.width, r.y + r.height, 0});
  out[3] = node()->TransformPoint({r.x + r.width, r.y, 0});
}

Rect RectTransform::screenRect() const {
  Canvas* canvas = node() ? node()->GetComponentInParent<Canvas>() : nullptr;
  if (!canvas) return {};
  Camera* cam = canvas->camera();
  Vec3 c[4];
  GetWorldCorners(c);
  // The extremes of all four corners are taken, so a rotated rect reports the upright box around
  // it.
  float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
  for (auto& p : c) {
    Vec3 s = cam->WorldToScreenPoint(p);
    minx = std::min(minx, s.x);
    maxx = std::max(maxx, s.x);
    miny = std::min(miny, s.y);
    maxy = std::max(maxy, s.y);
  }
  return {minx, miny, maxx - minx, maxy - miny};
}

void RectTransform::DumpFields(FieldWriter& w) const {
  // Going through the getter syncs first, so a node moved directly is dumped at its real place.
  Vec2 a = anchoredPosition();
  Rect r = rect();
  w.Numbers("anchoredPosition", {a.x, a.y});
  w.Numbers("size", {r.width, r.height});
  w.Numbers("anchorMin", {anchorMin.x, anchorMin.y});
  w.Numbers("anchorMax", {anchorMax.x, anchorMax.y});
  w.Numbers("pivot", {pivot.x, pivot.y});
}

// ---------------------------------------------------------------- RectTransformUtility

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screen,
                                                              const Camera* camera, Vec3& world) {
  if (!rect || !rect->node()) return false;
  // A null camera stands for the one the rect is seen through: its canvas's, or the main camera
  // when there is no canvas above.
  if (!camera) {
    Canvas* canvas = rect->node()->GetComponentInParent<Canvas>();
    camera = canvas ? canvas->camera() : Camera::main();
  }
  // The orthographic view ray is parallel to the view axis, so it meets the rect's plane at its depth.
  Vec3 p = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  world = {p.x, p.y, rect->node()->position().z};
  // world is already written at this point, so callers must check the result before using it.
  return std::isfinite(p.x) && std::isfinite(p.y);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen,
                                                              const Camera* camera, Vec2& local) {
  Vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
  Vec3 l = rect->node()->InverseTransformPoint(world);
  // A transform that cannot be inverted cleanly, such as one scaled to zero, counts as a miss, and
  // local keeps its old value.
  if (!std::isfinite(l.x) || !std::isfinite(l.y)) return false;
  local = {l.x, l.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen,
                                                        const Camera* camera) {
  Vec2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
  Rect r = rect->rect();
  // All four edges count as inside, so a point on the seam between two touching rects lies in
  // both.
  return local.x >= r.x && local.y >= r.y && local.x <= r.x + r.width && local.y <= r.y + r.height;
}

// ---------------------------------------------------------------- Canvas

namespace {
std::vector<Canvas*>& AllCanvases() {
  // Built on first use, so a canvas constructed during static initialisation still finds the list
  // ready.
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

Canvas::Canvas() {
  AllCanvases().push_back(this);
}
Canvas::~Canvas() {
  // Layout passes walk this list, so a pointer left behind would be followed after the canvas is
  // gone.
  std::erase(AllCanvases(), this);
}
const std::vector<Canvas*>& Canvas::all() {
  return AllCanvases();
}

namespace {
std::vector<CanvasGroup*>& AllGroups() {
  static std::vector<CanvasGroup*> groups;
  return groups;
}
}  // namespace

CanvasGroup::CanvasGroup() {
  AllGroups().push_back(this);
}
CanvasGroup::~CanvasGroup() {
  std::erase(AllGroups(), this);
}
// Looks at every living group, disabled ones included, and at no particular node. True only means
// that some group may cut the chain of parents; false rules it out.
bool CanvasGroup::AnyIgnoresParents() {
  for (CanvasGroup* g : AllGroups())
    if (g->ignoreParentGroups) return true;
  return false;
}

void Canvas::Awake() {
  if (!node()->GetComponent<RectTransform>()) node()->AddComponent<RectTransform>();
}

Camera* Canvas::camera() const {
  return worldCamera ? worldCamera.get() : Camera::main();
}

float Canvas::scaleFactor() const {
  // The smaller ratio wins, so the whole reference area fits on the screen: 1600 by 900 against a
  // reference of 800 by 600 gives min(2, 1.5) = 1.5. The result stays above zero because
  // UpdateLayout divides by it.
  float k = std::min(ScreenWidth() / std::max(1.0f, referenceResolution.x),
                     ScreenHeight() / std::max(1.0f, referenceResolution.y));
  return k > 0 ? k : 1.0f;
}

void Canvas::DumpFields(FieldWriter& w) const {
  w.Bool("enabled", enabled());
  w.Number("sortingOrder", sortingOrder);
  w.Bool("overrideSorting", overrideSorting);
}

bool CanShow(const Node& node) {
  if (!node.activeInHierarchy()) return false;
  for (const Node* n = &node; n; n = n->parent()) {
    // Hiding is tested before ignoreParentGroups, so a group that ignores its parents can still
    // hide the node by its own alpha, but shields it from faded groups higher up.
    if (HiddenByGroup(*n)) return false;
    for (auto& c : n->components())
      if (auto* cg = c->As<CanvasGroup>(); cg && cg->enabled() && cg->ignoreParentGroups) return true;
  }
  return true;
}

// Only this node's own groups are looked at; CanShow and LayoutSubtree do the walking through the
// tree.
bool HiddenByGroup(const Node& n) {
  for (auto& c : n.components())
    if (auto* cg = c->As<CanvasGroup>(); cg && cg->enabled() && cg->alpha <= 0) return true;
  return false;
}

namespace {
// Inactive subtrees and those faded out by a canvas group wait until they show.
void LayoutSubtree(Node& n, bool includeHidden) {
  if (!n.activeInHierarchy() || (!includeHidden && HiddenByGroup(n))) return;
  // The grid goes first because it sets the anchors and sizes of its cells, which the loop below
  // and all deeper levels read.
  if (auto* grid = n.GetComponent<GridLayoutGroup>(); grid && grid->enabled()) grid->Layout();
  for (auto& child : n.children()) {
    if (!child->activeSelf()) continue;
    // A child hidden by its own group is still placed here; only what lies beneath it waits.
    if (auto* rt = child->GetComponent<RectTransform>()) rt->Layout();
    LayoutSubtree(*child, includeHidden);
  }
}
}  // namespace

void Canvas::UpdateLayout(bool includeHidden) {
  Node* n = node();
  if (!n) return;
  auto* rt = n->GetComponent<RectTransform>();
  if (!rt) rt = n->AddComponent<RectTransform>();
  // Only the outermost canvas is fitted to the camera. A nested one keeps the rect its parents
  // give it and just lays out its subtree.
  bool root = !(n->parent() && n->parent()->GetComponentInParent<Canvas>());
  if (root) {
    Camera* cam = camera();
    float k = scaleFactor();
    // Pixels per world unit, the visible height being twice orthographicSize: 1920 pixels at size
    // 9.6 make 100. With k = 2 the canvas scale s is then 0.02, and a width of 1080 / 2 = 540
    // canvas units covers 10.8 world units, the full 1080 pixels.
    float screenPpu =
        cam->pixelHeight() / (2.0f * (cam->orthographicSize > 0 ? cam->orthographicSize : 9.6f));
    float s = k / screenPpu;
    Vec3 cp = cam->viewPosition();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {cam->pixelWidth() / k, cam->pixelHeight() / k};
    Node* parent = n->parent();
    // Centred on the camera's view in x and y, while the canvas keeps its own depth.
    Vec3 world{cp.x, cp.y, n->position().z};
    if (parent)
      n->position(world);
    else
      n->localPosition(world);
    n->localScale({s, s, 1});
    n->localEulerAngles({0, 0, 0});
    rt->Layout();  // keeps its bookkeeping in step with the position just set
  }
  LayoutSubtree(*n, includeHidden);
}

void LayoutAllCanvases(bool includeHidden) {
  Scene* scene = SceneManager::active();
  if (!scene) return;
  // A copy: a layout pass never makes canvases, but a handler it reaches might.
  std::vector<Canvas*> canvases = Canvas::all();
  for (auto* c : canvases)
    if (c->node() && c->node()->scene() == scene && c->isActiveAndEnabled()) {
      Node* p = c->node()->parent();
      // Nested canvases are passed over because the root's pass already reaches them through its
      // subtree.
      if (!(p && p->GetComponentInParent<Canvas>())) c->UpdateLayout(includeHidden);
    }
}

// ---------------------------------------------------------------- CanvasGroup

void CanvasGroup::DumpFields(FieldWriter& w) const {
  w.Bool("enabled", enabled());
  w.Number("alpha", alpha);
  w.Bool("interactable", interactable);
  w.Bool("blocksRaycasts", blocksRaycasts);
}

GroupState GroupsOf(const Node* n) {
  GroupState g;
  // Walks upward, multiplying alphas, so 0.5 inside 0.5 contributes 0.25, while one group that
  // says no is enough to clear a flag. A group that ignores its parents still counts itself before
  // the walk ends.
  for (const Node* p = n; p; p = p->parent()) {
    for (auto* cg : p->GetComponents<CanvasGroup>()) {
      if (!cg->enabled()) continue;
      g.alpha *= cg->alpha;
      g.interactable = g.interactable && cg->interactable;
      g.blocksRaycasts = g.blocksRaycasts && cg->blocksRaycasts;
      if (cg->ignoreParentGroups) return g;
    }
  }
  return g;
}

// ---------------------------------------------------------------- GridLayoutGroup

void GridLayoutGroup::Layout() {
  auto* self = node()->GetComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> cells;
  cells.reserve(last_cells_.size());
  // Inactive children take no cell, so hiding one closes the gap it leaves.
  for (auto& child : node()->children())
    if (child->activeSelf())
      if (auto* rt = child->GetComponent<RectTransform>()) cells.push_back(rt);
  int n = static_cast<int>(cells.size());
  Rect r = self->rect();
  // The same cells in the same rect with the same settings sit where they sat: nothing to place, unless
  // code moved one of them since.
  Shape shape{cellSize, spacing, {padding[0], padding[1], padding[2], padding[3]}, constraint,
              constraintCount, fitContent, r.width, r.height};
  if (shape == last_shape_ && cells == last_cells_) {
    bool moved = false;
    // last_places_ is filled together with last_cells_, so equal cell lists make this index valid.
    for (size_t i = 0; i < cells.size() && !moved; ++i) moved = !cells[i]->PlacedAt(last_places_[i]);
    if (!moved) return;
  }
  float L = padding[0], R = padding[1], T = padding[2], B = padding[3];
  int cols = 1, rows = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cols = std::max(1, constraintCount);
    // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
    rows = std::max(1, (n + cols - 1) / cols);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
    cols = std::max(1, (n + rows - 1) / rows);
  } else {
    // The last column needs no spacing after it, hence the one added to the width. With 320 wide,
    // 10 of padding on each side, cells of 90 and spacing of 15, (300 + 15) / 105 gives 3. The
    // 0.001 keeps float error from losing a column that fits exactly.
    cols = std::max(1, int(std::floor((r.width - L - R + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    rows = std::max(1, (n + cols - 1) / cols);
  }
  for (int i = 0; i < n; ++i) {
    // With fixed rows the cells run down each column first, otherwise along each row. With 2 fixed
    // rows, index 3 lands in row 1, column 1.
    int row = constraint == Constraint::FixedRowCount ? i % rows : i / cols;
    int col = constraint == Constraint::FixedRowCount ? i / rows : i % cols;
    RectTransform* c = cells[i];
    // Cells hang from the grid's top left corner, so y goes negative downwards. Anchors and size
    // must be set before the position, which is laid out against them at once.
    c->anchorMin = c->anchorMax = {0, 1};
    c->sizeDelta = cellSize;
    float x = L + col * (cellSize.x + spacing.x) + c->pivot.x * cellSize.x;
    // Top padding 10, cell height 50, spacing 5, row 1 and a pivot of 0.5 give -(10 + 55 + 25) =
    // -90.
    float y = -(T + row * (cellSize.y + spacing.y) + (1 - c->pivot.y) * cellSize.y);
    c->anchoredPosition({x, y});
  }
  last_shape_ = shape;
  last_cells_ = cells;
  last_places_.resize(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) last_places_[i] = cells[i]->node()->localPosition();
  if (fitContent) {
    float parentW = 0, parentH = 0;
    if (auto* p = self->parentRect()) {
      Rect pr = p->rect();
      parentW = pr.width;
      parentH = pr.height;
    }
    if (constraint == Constraint::FixedRowCount) {
      float width = L + R + cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
      self->sizeDelta.x = width - parentW * (self->anchorMax.x - self->anchorMin.x);
    } else {
      float height = T + B + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
      // rows is never below 1, so an empty grid would otherwise keep the height of one row.
      if (n == 0) height = T + B;
      // rect() adds the anchors' span of the parent back, so it is taken off here. A content
      // height of 180 stretched over a parent of 100 stores 80.
      self->sizeDelta.y = height - parentH * (self->anchorMax.y - self->anchorMin.y);
    }
    // The fit has just changed the grid's own rect; with the old size kept, the next pass would
    // take the shape for a changed one.
    last_shape_.width = self->rect().width;
    last_shape_.height = self->rect().height;
  }
}

}  // namespace platform
