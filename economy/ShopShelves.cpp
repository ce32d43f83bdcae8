/*
 * Offers the two content nodes to PlayerManager only where it holds none yet, then checks every
 * frame whether either shelf is empty, so a hint follows cells added or removed at any time.
 */
#include "economy/ShopShelves.h"

#include "shell/screen/PlayerManager.h"

using namespace platform;

void ShopShelves::Start() {
  if (PlayerManager* scene = PlayerManager::Instance) {
    if (!scene->TaoTransform) scene->TaoTransform = suitContent;
    if (!scene->RoomTaoTransform) scene->RoomTaoTransform = roomSuitContent;
  }
  Update();
}

void ShopShelves::Update() {
  auto hint = [](const Ref<Node>& content, const Ref<Node>& label) {
    if (!content || !label) return;
    const bool empty = content->childCount() == 0;
    if (label->activeSelf() != empty) label->SetActive(empty);
  };
  hint(suitContent, suitHint);
  hint(roomSuitContent, roomSuitHint);
}
