// The diamond counter: shows the diamond balance and follows every change of it.
#pragma once
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class DiamondUI : public platform::Component {
 public:
  void Awake() override;
  void UpdateShow(int coinSum);

 private:
  platform::Ref<platform::Text> mText;
};
