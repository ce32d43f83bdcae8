// Keeps a fading panel's taps in step with its fade tween: it blocks what lies beneath from the moment
// it starts to open and takes no tap from the moment it starts to close.
#pragma once
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"

class PanelGate : public platform::Component {
 public:
  void LateUpdate() override;
  // The tween is opening its panel or has opened it.
  static bool Opening(const platform::TweenAnimation& tween);
};
