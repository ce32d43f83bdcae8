// Opens the palette panel for the hair tabs and closes it for the others.
#pragma once
#include "data/Enums.h"
#include "platform/core/scene.h"

class ColorManager : public platform::Component {
 public:
  static ColorManager* _instance;
  ~ColorManager() override;
  void Awake() override;
  void SetSprite(BigEquipTypeID bigEquipTypeID);
};
