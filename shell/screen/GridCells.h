// What the grid builder needs from the grid cells and the suit cell, whose screens own them.
#pragma once
#include <memory>
#include <string>

#include "data/BodyJsonObject.h"
#include "data/RoomJsonObject.h"
#include "data/TaoJsonObject.h"

namespace platform {
class Sprite;
}

// A dress-up grid cell ("Prefabs/SmallEquipItem").
class IBodyGridCell {
 public:
  virtual ~IBodyGridCell() = default;
  virtual void SetRecord(const BodyJsonObjectPtr& record) = 0;
  virtual void SetChildImage(std::shared_ptr<platform::Sprite> sprite) = 0;
  // Enables (locked) or disables the lock badge; shows or hides the "new" badge.
  virtual void SetLockImage(bool state) = 0;
  virtual void SetNew(bool state) = 0;
};

// A room grid cell ("Prefabs/RoomSmallEquipItem" carries a component that implements it).
class IRoomGridCell {
 public:
  virtual ~IRoomGridCell() = default;
  virtual void SetRecord(const RoomJsonObjectPtr& record) = 0;
  virtual void SetChildImage(const std::shared_ptr<platform::Sprite>& sprite) = 0;
};

// A suit cell ("Prefabs/TaoItem", "Prefabs/GoodTaoItem").
class ITaoGridCell {
 public:
  virtual ~ITaoGridCell() = default;
  virtual void SetRecord(const TaoJsonObjectPtr& record) = 0;
  virtual void SetImage(const std::shared_ptr<platform::Sprite>& sprite) = 0;
  virtual void SetText(const std::string& price) = 0;
  virtual void SetNewImage(bool state) = 0;
  // The owned suit keeps its dress-up control only, or only its wear-all control.
  virtual void SetButtonEnable() = 0;
  virtual void WearAllButton() = 0;
};
