#include "dressup/ScrollItem.h"

#include <stdexcept>
#include <string>

#include "data/DataManager.h"
#include "shell/screen/PanelManager.h"

void ScrollItem::Start() {
  EquipBase::Start();
  auto& panels = PanelManager::Instance().EquipDic_Camvas;
  auto& grids = DataManager::Instance().GridEquipToTransform;
  // A second live panel for one category is a scene error; a stale entry from a closed scene is not.
  if (auto it = panels.find(myEquipType); it != panels.end() && it->second)
    throw std::logic_error("two panels for one category: " + EnumName(myEquipType));
  panels[myEquipType] = canvasGroup;
  grids[myEquipType] = targetParent;
}
