/*
 * Turns the object by the change in pointer angle from one drag call to the next, so grabbing the
 * handle causes no jump. A press records the start position and angle and stops MyTouch from
 * dragging; LetGo hands dragging back.
 */
#include "shell/TurnHandle.h"

#include <cmath>

#include "platform/input.h"
#include "platform/render.h"
#include "shell/MyTouch.h"
#include "shell/SpriteAngleButton.h"

using namespace platform;

void TurnHandle::Awake() {
  TopTransform = FrameObjectOf(node());
}

float TurnHandle::PointerAngle() const {
  Vec3 centre = Camera::main()->WorldToScreenPoint(TopTransform->position());
  Vec2 p = Input::mousePosition();
  return std::atan2(p.y - centre.y, p.x - centre.x) * 180.0f / 3.14159265f;
}

void TurnHandle::OnMouseDown() {
  if (!TopTransform) return;
  held_ = true;
  lockPos = TopTransform->localPosition();
  lastAngle_ = PointerAngle();
  if (MyTouch::_instance) MyTouch::_instance->MoveItem = false;
}

void TurnHandle::OnMouseDrag() {
  if (!held_ || !TopTransform) return;
  // The drag step must not carry the object away while it turns.
  TopTransform->localPosition(lockPos);
  float angle = PointerAngle();
  float delta = angle - lastAngle_;
  // The angle wraps at 180 degrees: going from 179 to -179 gives -358, and adding 360 leaves the
  // real turn of 2.
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  lastAngle_ = angle;
  TopTransform->RotateZ(delta);
}

void TurnHandle::OnMouseUp() {
  LetGo();
}

void TurnHandle::OnDisable() {
  if (held_) LetGo();
}

void TurnHandle::OnDestroy() {
  if (held_) LetGo();
}

void TurnHandle::LetGo() {
  held_ = false;
  if (MyTouch::_instance) MyTouch::_instance->MoveItem = true;
}
