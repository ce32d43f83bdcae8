// The reset button: puts the character back at its home position at once.
#pragma once
#include "platform/core/scene.h"

class ResetBody : public platform::Component {
 public:
  platform::Ref<platform::Node> Body;  // the node that carries the character's position
  void Start() override;
  void ResetBodyPos();
};
