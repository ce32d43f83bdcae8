#include "room/RoomScrollItem.h"

#include "data/DataManager.h"
#include "shell/screen/PanelManager.h"
#include "platform/io/log.h"

void RoomScrollItem::Awake() {
  canvasGroup = node()->GetComponent<platform::CanvasGroup>();
  auto& panels = PanelManager::Instance().roomEquipDic_Camvas;
  auto& grids = DataManager::Instance().RoomGridEquipToTransform;
  // One panel per category: a second one is a scene error and registers nothing.
  if (auto it = panels.find(myEquipType); it != panels.end() && it->second) {
    platform::LogError() << "two room panels for one category: " << EnumName(myEquipType);
    return;
  }
  panels[myEquipType] = canvasGroup;
  grids[myEquipType] = targetParent;
}
