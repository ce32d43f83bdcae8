// A turn handle on a frame corner (the sticker's): while it is held, the object turns about its centre
// with the pointer.
#pragma once
#include "shell/pieces/FrameHandle.h"

class TurnHandle : public FrameHandle {
 protected:
  void Grabbed(platform::Node& object) override;
  void Step(platform::Node& object) override;

 private:
  float lastAngle_ = 0;
  // Angle of the pointer about the object's centre on the screen, in degrees.
  static float PointerAngle(const platform::Node& object);
};
