// "3/8" on the room's category tabs: how many objects of the category stand in the room against how
// many it may hold (the characters' count on the friends' tab). Written again only when a count changes.
#pragma once
#include <vector>

#include "data/Enums.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace room {

class RoomCounters : public platform::Component {
 public:
  struct Counter {
    RoomEquipTypeID category;  // Body for the friends' tab
    platform::Ref<platform::Text> text;
    int shownCount = -1, shownLimit = -1;
  };
  std::vector<Counter> counters;

  void LateUpdate() override;
  // The most objects of a category the catalogue lets the room hold (the largest placement limit of its
  // items); 0 when it has none.
  static int LimitOf(RoomEquipTypeID category);
  static int CountOf(RoomEquipTypeID category);
};

}  // namespace room
