// A button that asks for a rewarded video paying its reward.
#pragma once
#include "data/Enums.h"
#include "platform/core/scene.h"

class VideoButton : public platform::Component {
 public:
  // The reward its video pays (scene).
  CurrentVideoFrom currentVideoFrom = CurrentVideoFrom::active;

  void Start() override;
};
