// Scroll views: drag with inertia, mouse wheel, bounds.
#include <algorithm>
#include <cmath>

#include "platform/core/routines.h"
#include "platform/ui/ui.h"

namespace platform {

namespace {
// The content's and the view's bounds in the view's space: min x, min y, max x, max y.
struct Bounds {
  float x0, y0, x1, y1;
};
// Goes through world space, so it works at any depth below the view and with any scale or rotation
// between them. ScrollToShow also uses it for a single target.
Bounds ContentBounds(const RectTransform& content, const RectTransform& view) {
  Vec3 c[4];
  content.GetWorldCorners(c);
  Bounds b{1e30f, 1e30f, -1e30f, -1e30f};
  for (auto& p : c) {
    Vec3 l = view.node()->InverseTransformPoint(p);
    b.x0 = std::min(b.x0, l.x);
    b.y0 = std::min(b.y0, l.y);
    b.x1 = std::max(b.x1, l.x);
    b.y1 = std::max(b.y1, l.y);
  }
  return b;
}
Bounds ViewBounds(const RectTransform& view) {
  Rect r = view.rect();
  return {r.x, r.y, r.x + r.width, r.y + r.height};
}
// Content offset (in view space) that brings it back inside the view.
Vec2 Overshoot(const Bounds& c, const Bounds& v) {
  // Each axis stays zero while the content covers the view. For a view from 0 to 100, content from
  // 20 to 220 gives -20 and content from -150 to 50 gives 50. Content larger than the view cannot
  // leave a gap at both ends, so one branch per axis is enough.
  Vec2 d;
  if (c.x1 - c.x0 <= v.x1 - v.x0)
    d.x = v.x0 - c.x0;  // short content sits at the left
  else if (c.x0 > v.x0)
    d.x = v.x0 - c.x0;
  else if (c.x1 < v.x1)
    d.x = v.x1 - c.x1;
  if (c.y1 - c.y0 <= v.y1 - v.y0)
    d.y = v.y1 - c.y1;  // short content sits at the top
  else if (c.y1 < v.y1)
    d.y = v.y1 - c.y1;
  else if (c.y0 > v.y0)
    d.y = v.y0 - c.y0;
  return d;
}
float ViewToContentScale(const RectTransform& content, const RectTransform& view) {
  // Offsets in view space become anchored-position offsets in the content's parent space.
  Node* parent = content.node()->parent();
  if (!parent || parent == view.node()) return 1.0f;
  // Measures how long one view unit is in the content's parent: a parent scaled by 2 within the
  // view gives 0.5. Only the x direction is measured and callers use the result for y too, which
  // relies on an even scale.
  Vec3 a = parent->InverseTransformPoint(view.node()->TransformPoint({0, 0, 0}));
  Vec3 b = parent->InverseTransformPoint(view.node()->TransformPoint({1, 0, 0}));
  float s = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
  return s > 0 ? s : 1.0f;
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (viewport) return viewport.get();
  return node()->GetComponent<RectTransform>();
}

void ScrollRect::Clamp() {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (!c || !v) return;
  Vec2 d = Overshoot(ContentBounds(*c, *v), ViewBounds(*v));
  // An axis that does not scroll is never corrected, wherever the content sits on it.
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  if (d.x == 0 && d.y == 0) return;
  float k = ViewToContentScale(*c, *v);
  Vec2 a = c->anchoredPosition();
  c->anchoredPosition({a.x + d.x * k, a.y + d.y * k});
  // Reaching an edge ends the fling on that axis only; the other keeps gliding.
  if (d.x != 0) velocity_.x = 0;
  if (d.y != 0) velocity_.y = 0;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (!c || !v || !isActiveAndEnabled()) return;
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(v, e.position, e.pressEventCamera, local))
    return;
  dragging_ = true;
  velocity_ = {};
  // The pointer is kept in the view's space, which stays still while the content moves under it.
  drag_start_pointer_ = local;
  drag_start_content_ = c->anchoredPosition();
  // Gives the first LateUpdate of the drag a starting point to measure speed from.
  last_pos_ = drag_start_content_;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (!dragging_ || !c || !v) return;
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(v, e.position, e.pressEventCamera, local))
    return;
  float k = ViewToContentScale(*c, *v);
  // Each move is measured from the start of the drag, not from the last event. A finger pulled
  // past an edge must therefore come back the same distance before the content follows again.
  Vec2 pos = drag_start_content_;
  if (horizontal) pos.x += (local.x - drag_start_pointer_.x) * k;
  if (vertical) pos.y += (local.y - drag_start_pointer_.y) * k;
  c->anchoredPosition(pos);
  Clamp();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  // velocity_ is left standing, as LateUpdate carries the fling on from it.
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  RectTransform* c = content.get();
  if (!c || !isActiveAndEnabled()) return;
  Vec2 delta = e.scrollDelta;
  // A vertical-only view scrolls with either wheel axis.
  if (vertical && !horizontal && std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
  if (horizontal && !vertical && std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
  Vec2 a = c->anchoredPosition();
  if (vertical) a.y -= delta.y * scrollSensitivity;
  if (horizontal) a.x += delta.x * scrollSensitivity;
  // A wheel step cancels any fling still running, which would otherwise carry on from the new
  // place.
  velocity_ = {};
  c->anchoredPosition(a);
  Clamp();
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  float dt = Time::deltaTime();
  // A frame without elapsed time would divide by zero in the speed below.
  if (dt <= 0) return;
  Vec2 pos = c->anchoredPosition();
  if (dragging_) {
    // Follow the finger's speed so a fling keeps it.
    Vec2 v{(pos.x - last_pos_.x) / dt, (pos.y - last_pos_.y) / dt};
    // The newest frame weighs 80 percent, which evens out jitter yet forgets quickly: from rest, a
    // steady 1000 reads 800 and then 960, and a finger held still loses four fifths each frame.
    velocity_ = {velocity_.x * 0.2f + v.x * 0.8f, velocity_.y * 0.2f + v.y * 0.8f};
    last_pos_ = pos;
    return;
  }
  // Below one unit per second on both axes the fling counts as finished.
  if (inertia && (std::abs(velocity_.x) > 1 || std::abs(velocity_.y) > 1)) {
    if (horizontal) pos.x += velocity_.x * dt;
    if (vertical) pos.y += velocity_.y * dt;
    // decelerationRate is the share of speed kept after one second, so the slowdown does not
    // depend on frame rate: a rate of 0.25 over half a second keeps 0.5.
    float keep = std::pow(decelerationRate, dt);
    velocity_ = {velocity_.x * keep, velocity_.y * keep};
    c->anchoredPosition(pos);
  } else {
    velocity_ = {};
  }
  // Runs at rest too, so content that shrinks or is laid out anew is pulled back into the view.
  Clamp();
  last_pos_ = c->anchoredPosition();
}

float ScrollRect::verticalNormalizedPosition() const {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (!c || !v) return 0;
  Bounds cb = ContentBounds(*c, *v), vb = ViewBounds(*v);
  float range = (cb.y1 - cb.y0) - (vb.y1 - vb.y0);
  // Content that fits has no range to divide by; it reads 1 only while its bottom hangs below the
  // view's.
  if (range <= 0) return (vb.y0 > cb.y0) ? 1.0f : 0.0f;
  // 0 is the bottom and 1 the top. Content 300 high in a view of 100 has a range of 200; with its
  // bottom 50 below the view's it reads 0.25.
  return std::clamp((vb.y0 - cb.y0) / range, 0.0f, 1.0f);
}

void ScrollRect::verticalNormalizedPosition(float value) {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (!c || !v) return;
  Bounds cb = ContentBounds(*c, *v), vb = ViewBounds(*v);
  float range = (cb.y1 - cb.y0) - (vb.y1 - vb.y0);
  if (range <= 0) return;
  // The getter's formula turned round: 0.25 of a range of 200 puts the content's bottom 50 below
  // the view's.
  float want = vb.y0 - std::clamp(value, 0.0f, 1.0f) * range;  // content bottom
  float k = ViewToContentScale(*c, *v);
  Vec2 a = c->anchoredPosition();
  c->anchoredPosition({a.x, a.y + (want - cb.y0) * k});
}

float ScrollRect::horizontalNormalizedPosition() const {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (!c || !v) return 0;
  Bounds cb = ContentBounds(*c, *v), vb = ViewBounds(*v);
  float range = (cb.x1 - cb.x0) - (vb.x1 - vb.x0);
  if (range <= 0) return 0;
  // 0 shows the left end and 1 the right.
  return std::clamp((vb.x0 - cb.x0) / range, 0.0f, 1.0f);
}

void ScrollRect::horizontalNormalizedPosition(float value) {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (!c || !v) return;
  Bounds cb = ContentBounds(*c, *v), vb = ViewBounds(*v);
  float range = (cb.x1 - cb.x0) - (vb.x1 - vb.x0);
  if (range <= 0) return;
  float want = vb.x0 - std::clamp(value, 0.0f, 1.0f) * range;
  float k = ViewToContentScale(*c, *v);
  Vec2 a = c->anchoredPosition();
  c->anchoredPosition({a.x + (want - cb.x0) * k, a.y});
}

void ScrollRect::ScrollToShow(const RectTransform& target) {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  // Moving the content cannot bring in a target that is not part of it.
  if (!c || !v || !target.node()->IsChildOf(c->node())) return;
  Bounds t = ContentBounds(target, *v), vb = ViewBounds(*v);
  Vec2 d;
  // Moves just far enough to bring the nearest edge in. For a target that sticks out on both
  // sides, the left edge wins here and the top edge below.
  if (horizontal) d.x = t.x0 < vb.x0 ? vb.x0 - t.x0 : t.x1 > vb.x1 ? vb.x1 - t.x1 : 0;
  if (vertical) d.y = t.y1 > vb.y1 ? vb.y1 - t.y1 : t.y0 < vb.y0 ? vb.y0 - t.y0 : 0;
  if (d.x == 0 && d.y == 0) return;
  float k = ViewToContentScale(*c, *v);
  Vec2 a = c->anchoredPosition();
  velocity_ = {};
  c->anchoredPosition({a.x + d.x * k, a.y + d.y * k});
  // A target near the content's end may ask for more than the bounds allow, so they have the last
  // word.
  Clamp();
}

// Moves by whole view sizes, forward for a positive direction and back for a negative one. A view
// that scrolls both ways pages vertically.
void ScrollRect::Page(int direction) {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (!c || !v || direction == 0) return;
  Bounds vb = ViewBounds(*v);
  float k = ViewToContentScale(*c, *v);
  Vec2 a = c->anchoredPosition();
  // Content moves up to show what lies below, left to show what lies right.
  if (vertical)
    a.y += direction * (vb.y1 - vb.y0) * k;
  else if (horizontal)
    a.x -= direction * (vb.x1 - vb.x0) * k;
  velocity_ = {};
  c->anchoredPosition(a);
  Clamp();
}

}  // namespace platform
