/*
 * Clamps again on every update, so moves made elsewhere cannot last outside.
 */
#include "shell/pieces/RangePos.h"

#include <algorithm>

void RangePos::Update() {
  platform::Vec3 p = node()->localPosition();
  p.x = std::clamp(p.x, 30.0f, 470.0f);
  p.y = std::clamp(p.y, -220.0f, 220.0f);
  p.z = 0;
  node()->localPosition(p);
}
