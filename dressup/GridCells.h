// What the grid builder needs from the room cell and the suit cell (data/ITaoGridCell.h), whose
// screens own them.
#pragma once
#include <memory>
#include <string>

#include "data/ITaoGridCell.h"
#include "data/RoomJsonObject.h"

namespace platform {
class Sprite;
}

// A room grid cell ("Prefabs/RoomSmallEquipItem" carries a component that implements it).
class IRoomGridCell {
 public:
  virtual ~IRoomGridCell() = default;
  virtual void SetRecord(const RoomJsonObjectPtr& record) = 0;
  virtual void SetChildImage(const std::shared_ptr<platform::Sprite>& sprite) = 0;
};
