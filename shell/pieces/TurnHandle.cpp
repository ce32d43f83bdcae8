/*
 * Turns an object by the change in the pointer's angle about its centre on the screen: Grabbed
 * notes the starting angle, and each Step rotates by the difference since the last one.
 */
#include "shell/pieces/TurnHandle.h"

#include <cmath>

#include "platform/device/input.h"
#include "platform/render/render.h"

using namespace platform;

float TurnHandle::PointerAngle(const Node& object) {
  Vec3 centre = Camera::main()->WorldToScreenPoint(object.position());
  Vec2 p = Input::mousePosition();
  return std::atan2(p.y - centre.y, p.x - centre.x) * 180.0f / 3.14159265f;
}

void TurnHandle::Grabbed(Node& object) {
  lastAngle_ = PointerAngle(object);
}

void TurnHandle::Step(Node& object) {
  const float angle = PointerAngle(object);
  float delta = angle - lastAngle_;
  // atan2 jumps at 180 degrees: going from 179 to -179 gives -358, which becomes a turn of 2.
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  lastAngle_ = angle;
  object.RotateZ(delta);
}
