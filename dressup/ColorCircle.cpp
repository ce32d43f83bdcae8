/*
 * Moves a handle with the pointer, limits it to the square and raises getPos with the resulting
 * anchored position; setShowColor raises the same event without moving or clamping.
 */
#include "dressup/ColorCircle.h"

using namespace platform;

void ColorCircle::Start() {
  rt = node()->GetComponent<RectTransform>();
}

RectTransform* ColorCircle::Rect() {
  if (!rt) rt = node()->GetComponent<RectTransform>();
  return rt.get();
}

void ColorCircle::OnDrag(PointerEventData& e) {
  RectTransform* r = Rect();
  if (!r) return;
  Vec3 world;
  if (RectTransformUtility::ScreenPointToWorldPointInRectangle(r, e.position, e.pressEventCamera, world))
    node()->position(world);
  // Clamping comes before the event, so a drag to x = 300 at width 256 is reported as 255.
  Clamp();
  getPos.Raise(r->anchoredPosition());
}

void ColorCircle::Clamp() {
  RectTransform* r = Rect();
  if (!r) return;
  Vec2 p = r->anchoredPosition();
  if (p.x <= 0) p.x = 0;
  if (p.y <= 0) p.y = 0;
  if (p.x >= width - 1) p.x = width - 1;
  if (p.y >= height - 1) p.y = height - 1;
  r->anchoredPosition(p);
}

void ColorCircle::setShowColor() {
  if (RectTransform* r = Rect()) getPos.Raise(r->anchoredPosition());
}
