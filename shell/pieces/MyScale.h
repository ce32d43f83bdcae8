// The scale handle on a frame corner: while it is held, the object stays where it was and a horizontal
// drag grows (right) or shrinks (left) it.
#pragma once
#include "shell/pieces/FrameHandle.h"

class MyScale : public FrameHandle {
 protected:
  void Step(platform::Node& object) override;
};
