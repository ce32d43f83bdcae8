/*
 * Replaces the separate record held by a fixed layer of the character with the given one when
 * their item ids match.
 */
#include "dressup/AdoptRecord.h"

#include "shell/screen/PlayerManager.h"
#include "dressup/BodyItem.h"

using platform::Node;

namespace dressup {

void AdoptSharedRecord(const BodyJsonObjectPtr& record) {
  Node* body = PlayerManager::Instance ? PlayerManager::Instance->PlayerTransform.get() : nullptr;
  if (!body || !record) return;
  for (const char* name : {"face", "backHair", "FrontHair", "clothes"}) {
    Node* layer = body->Find(name);
    BodyItem* item = layer ? layer->GetComponent<BodyItem>() : nullptr;
    if (!item || !item->myJsonObject || item->myJsonObject == record ||
        item->myJsonObject->dressupID != record->dressupID)
      continue;
    // The colour is copied before the swap, since the next line may free the layer's old record.
    record->colorId = item->myJsonObject->colorId;
    item->myJsonObject = record;
  }
}

}  // namespace dressup
