// The loading scene's progress bar: how much of the main scene's background load is done.
#pragma once
#include <memory>

#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class LoadingBar : public platform::Component {
 public:
  platform::Ref<platform::RectTransform> fill;  // stretched from the left by the done fraction
  platform::Ref<platform::Text> label;
  float fullWidth = 600;

  void Update() override;
  // 0 … 1 of the load itself (the engine reports 0.9 once everything is loaded and the switch is held).
  float fraction() const { return fraction_; }

 private:
  float fraction_ = 0;
};
