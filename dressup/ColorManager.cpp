/*
 * Remembers the tab on show and decides from its category whether the palette opens, closes or
 * waits for the button.
 */
#include "dressup/ColorManager.h"

#include "data/StyleBook.h"
#include "dressup/MyColor.h"
#include "shell/screen/Tools.h"

ColorManager* ColorManager::_instance = nullptr;

ColorManager::~ColorManager() {
  // Only the registered instance clears the pointer, so destroying an older one leaves its
  // successor reachable.
  if (_instance == this) _instance = nullptr;
}

void ColorManager::Awake() {
  _instance = this;
}

void ColorManager::SetSprite(BigEquipTypeID t) {
  // Without Tools nothing changes, not even current_, so OpenClothPalette keeps the earlier tab.
  if (!Tools::_instance) return;
  // The tabs of tops, skirts and trousers show the palette button that colours their pieces.
  current_ = t;
  if (clothButton) clothButton->SetActive(ClothTintCategory(t));
  if (t == BigEquipTypeID::刘海 || t == BigEquipTypeID::后头发) {
    if (MyColor::_instance) MyColor::_instance->Target(t);
    Tools::_instance->OnClickColor();
  } else {
    Tools::_instance->ResetColor();
  }
}

void ColorManager::OpenClothPalette() {
  if (!Tools::_instance || !ClothTintCategory(current_)) return;
  if (MyColor::_instance) MyColor::_instance->Target(current_);
  Tools::_instance->OnClickColor();
}
