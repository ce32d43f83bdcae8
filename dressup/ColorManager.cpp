#include "dressup/ColorManager.h"

#include "shell/screen/Tools.h"

ColorManager* ColorManager::_instance = nullptr;

ColorManager::~ColorManager() {
  if (_instance == this) _instance = nullptr;
}

void ColorManager::Awake() {
  _instance = this;
}

void ColorManager::SetSprite(BigEquipTypeID t) {
  if (!Tools::_instance) return;
  if (t == BigEquipTypeID::刘海 || t == BigEquipTypeID::后头发)
    Tools::_instance->OnClickColor();
  else
    Tools::_instance->ResetColor();
}
