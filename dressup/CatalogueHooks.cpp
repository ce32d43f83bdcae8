#include "dressup/CatalogueHooks.h"

#include "shell/PlayerManager.h"
#include "data/JsonManager.h"
#include "dressup/AssetsManager.h"
#include "dressup/BGCtr.h"

namespace dressup {

void InstallCatalogueHooks() {
  auto& hooks = JsonManager::hooks;
  hooks.createBodyItem = [](const BodyJsonObjectPtr& record, bool isBuy) {
    AssetsManager::Instance().CreateSmallItem(record, isBuy);
  };
  hooks.createRoomItem = [](const RoomJsonObjectPtr& record, bool isBuy) {
    AssetsManager::Instance().CreateSmallItem(record, isBuy);
  };
  hooks.createSuitItem = [](const TaoJsonObjectPtr& suit) {
    AssetsManager::Instance().CreateSmallItem(suit);
  };
  hooks.setRoomDefault = [] {
    if (BGCtr::_instance) BGCtr::_instance->SetRoomDefault();
  };
  hooks.roomChangeImage = [](const RoomJsonObjectPtr& record) {
    if (PlayerManager::Instance) PlayerManager::Instance->RoomChangeImage(record);
  };
}

}  // namespace dressup
