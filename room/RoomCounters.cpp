/*
 * Polls the room every frame instead of being told of changes: the count comes from the children
 * of a category's parent node, the limit from the catalogue or the fixed character maximum.
 */
#include "room/RoomCounters.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "room/RoomCreateBody.h"

using namespace platform;

namespace room {

int RoomCounters::LimitOf(RoomEquipTypeID category) {
  if (category == RoomEquipTypeID::Body) return RoomCreateBody::kMaxCharacters;
  int limit = 0;
  for (auto& [id, record] : DataManager::Instance().RoomJson())
    if (record->categoryId == category) limit = std::max(limit, int(record->repeatLimit));
  return limit;
}

int RoomCounters::CountOf(RoomEquipTypeID category) {
  auto& parents = DataManager::Instance().RoomBodyEquipToTransform();
  auto it = parents.find(category);
  if (it == parents.end() || !it->second) return 0;
  int n = 0;
  // A node awaiting destruction is still a child, so three children with one pending count as 2.
  for (auto& child : it->second->children()) n += !child->destroyPending();
  return n;
}

void RoomCounters::LateUpdate() {
  for (Counter& c : counters) {
    const int count = CountOf(c.category);
    // The starting -1 forces a first write. A limit of 0 is looked up again each frame, so records
    // that arrive later still show.
    if (count == c.shownCount && c.shownLimit > 0) continue;
    const int limit = LimitOf(c.category);
    c.shownCount = count;
    c.shownLimit = limit;
    if (Text* t = c.text.get()) t->text(limit > 0 ? std::to_string(count) + "/" + std::to_string(limit) : "");
  }
}

}  // namespace room
