/*
 * Enters its node in the category map that placing reads.
 */
#include "room/RoomItemParent.h"

#include "data/DataManager.h"
#include "platform/io/log.h"

void RoomItemParent::Awake() {
  auto& parents = DataManager::Instance().RoomBodyEquipToTransform();
  // An empty entry is refilled; otherwise the first parent stays.
  if (auto it = parents.find(myEquipType); it != parents.end() && it->second) {
    platform::LogError() << "two room parents for one category: " << EnumName(myEquipType);
    return;
  }
  parents[myEquipType] = node();
}
