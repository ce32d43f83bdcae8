// The parent node of one category's objects in the room.
#pragma once
#include "data/Enums.h"
#include "platform/core/scene.h"

class RoomItemParent : public platform::Component {
 public:
  RoomEquipTypeID myEquipType = RoomEquipTypeID::None;
  // At creation, so a room restored at start-up finds its parents while the room screen is hidden.
  void Awake() override;
};
