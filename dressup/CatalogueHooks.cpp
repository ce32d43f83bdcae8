#include "dressup/CatalogueHooks.h"

#include "shell/screen/PlayerManager.h"
#include "data/JsonManager.h"
#include "dressup/BodyItem.h"
#include "shell/screen/AssetsManager.h"
#include "shell/screen/BGCtr.h"

using platform::Node;

namespace dressup {
namespace {

// The character's fixed layers start on copies of their records, made before the catalogue is in the
// store. Once the store holds the shared record, the layer takes it, so a tint written through the layer
// is the one every cell of that item shows (its colour carried over).
void AdoptSharedRecord(const BodyJsonObjectPtr& record) {
  Node* body = PlayerManager::Instance ? PlayerManager::Instance->PlayerTransform.get() : nullptr;
  if (!body || !record) return;
  for (const char* name : {"face", "backHair", "FrontHair", "clothes"}) {
    Node* layer = body->Find(name);
    BodyItem* item = layer ? layer->GetComponent<BodyItem>() : nullptr;
    if (!item || !item->myJsonObject || item->myJsonObject == record ||
        item->myJsonObject->dressupID != record->dressupID)
      continue;
    record->colorId = item->myJsonObject->colorId;
    item->myJsonObject = record;
  }
}

}  // namespace

void InstallCatalogueHooks() {
  auto& hooks = JsonManager::hooks;
  hooks.createBodyItem = [](const BodyJsonObjectPtr& record, bool isBuy) {
    AssetsManager::Instance().CreateSmallItem(record, isBuy);
    AdoptSharedRecord(record);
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
}

}  // namespace dressup
