// A dress-up category panel: registers its canvas group and grid node for its category.
#pragma once
#include "data/Enums.h"
#include "shell/screen/EquipBase.h"

class ScrollItem : public EquipBase {
 public:
  BigEquipTypeID myEquipType = BigEquipTypeID::None;
  void Start() override;
};
