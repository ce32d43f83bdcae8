// Keeps its node inside a fixed box of local positions (x 30…470, y −220…220, z 0).
#pragma once
#include "platform/core/scene.h"

class RangePos : public platform::Component {
 public:
  void Update() override;
};
