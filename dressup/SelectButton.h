// A category tab: shows its panel, moves the highlight, opens or closes the palette, unfolds the panel.
#pragma once
#include "data/Enums.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class ButtonSpriteChange;

class SelectButton : public platform::Component {
 public:
  BigEquipTypeID myEquipType = BigEquipTypeID::None;

  void Start() override;
  void OnClickSelectButton();

 private:
  platform::Ref<platform::Button> button;
  platform::Ref<ButtonSpriteChange> buttonSpriteBody;
  platform::Ref<platform::Image> image;
};
