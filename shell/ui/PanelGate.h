// Keeps a fading panel's taps in step with its fade tween: from the moment it starts to open it blocks
// what lies beneath, and its own buttons take taps once it is fully open; from the moment it starts to
// close it takes none, while still swallowing taps until it is gone. So a second tap of a double tap
// lands neither on a button of the panel the first one opened nor on something half hidden beneath.
#pragma once
#include "platform/core/scene.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"

class PanelGate : public platform::Component {
 public:
  void LateUpdate() override;
  // The tween is opening its panel or has opened it.
  static bool Opening(const platform::TweenAnimation& tween);
  // The tween has finished opening its panel.
  static bool Opened(const platform::TweenAnimation& tween);
  // Sets the group's flags for a panel that tween opens and closes.
  static void Apply(platform::CanvasGroup& group, const platform::TweenAnimation& tween);
};
