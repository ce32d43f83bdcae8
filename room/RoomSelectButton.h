// A room category tab: highlights itself, unfolds the item panel and shows its category's grid.
#pragma once
#include "data/Enums.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class ButtonSpriteChange;

class RoomSelectButton : public platform::Component {
 public:
  RoomEquipTypeID myEquipType = RoomEquipTypeID::None;

  void Start() override;
  void OnClickSelectButton();

 private:
  platform::Ref<platform::Button> button;
  platform::Ref<ButtonSpriteChange> buttonSpriteChangeRoom;
  platform::Ref<platform::Image> image;
  void FindParts();
};
