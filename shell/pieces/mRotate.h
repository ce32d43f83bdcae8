// Turns its node about the view axis at a steady speed.
#pragma once
#include "platform/core/scene.h"

class mRotate : public platform::Component {
 public:
  float speed = 0;  // degrees per second
  void Update() override;
};
