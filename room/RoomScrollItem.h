// A room category's grid panel: registers its canvas group and its grid node for the category.
#pragma once
#include "data/Enums.h"
#include "shell/screen/EquipBase.h"

class RoomScrollItem : public EquipBase {
 public:
  RoomEquipTypeID myEquipType = RoomEquipTypeID::None;
  // At creation, so the grids are known before the catalogue fills them even while the room is hidden.
  void Awake() override;
  void Start() override {}
};
