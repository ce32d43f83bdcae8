// Buttons that make way while the character stands aside for the hair palette: on her side her hair and
// hands reach under them, on the other the palette covers them. They fade out in step with her slide
// and come back with her.
#pragma once
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class StandAsideFade : public platform::Component {
 public:
  // The character node and how far (local x) she slides aside.
  platform::Ref<platform::Node> body;
  float slide = 250;
  std::vector<platform::Ref<platform::CanvasGroup>> buttons;

  void LateUpdate() override;
};
