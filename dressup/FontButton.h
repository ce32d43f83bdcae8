// A text style button: shows the sticker with its style's font, angle and text.
#pragma once
#include "data/FontJsonObejct.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class FontButton : public platform::Component {
 public:
  FontJsonObejct myFontJsonObejct;
  void Awake() override;
  void OnClick();

 private:
  platform::Ref<platform::Button> button;
};
