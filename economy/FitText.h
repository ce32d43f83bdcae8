// Shrinks a one-line label's font until its text fits the label's width, so a large balance or price
// never runs over the icon beside it. The font size set when built is the largest it will use.
#pragma once
#include <string>

#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class FitText : public platform::Component {
 public:
  // Smallest size it will shrink to (then the text may run over, as before).
  int minFontSize = 24;

  void Awake() override;
  void LateUpdate() override;
  // Refits at once (also done on the frame after the text changes).
  void Fit();

 private:
  platform::Ref<platform::Text> text_;
  int maxFontSize_ = 0;
  std::string fitted_;
  bool done_ = false;
};
