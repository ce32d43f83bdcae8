// Opens the palette panel for the hair tabs and closes it for the others; on the tabs of tops, skirts and
// trousers it shows the palette button, which opens the palette for the piece of that tab she wears.
#pragma once
#include "data/Enums.h"
#include "platform/core/scene.h"

class ColorManager : public platform::Component {
 public:
  static ColorManager* _instance;
  ~ColorManager() override;
  void Awake() override;
  void SetSprite(BigEquipTypeID bigEquipTypeID);
  // The palette button's action: the palette for the clothes tab on show.
  void OpenClothPalette();
  platform::Ref<platform::Node> clothButton;

 private:
  BigEquipTypeID current_ = BigEquipTypeID::None;
};
