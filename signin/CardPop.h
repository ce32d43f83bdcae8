// Pops a panel's card in as the panel fades in, and lets the panel take taps only while it is shown.
#pragma once
#include "platform/scene.h"
#include "platform/ui.h"

class CardPop : public platform::Component {
 public:
  platform::Ref<platform::Node> card;

  void LateUpdate() override;
  // How far the panel is shown, 0 … 1.
  float shown() const;
};
