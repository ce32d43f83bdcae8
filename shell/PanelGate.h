// Lets a fading panel take taps only while it can be seen.
#pragma once
#include "platform/scene.h"
#include "platform/ui.h"

class PanelGate : public platform::Component {
 public:
  void LateUpdate() override;
};
