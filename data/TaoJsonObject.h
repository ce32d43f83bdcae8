// Suits: bundles of items sold together, with their member ids.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/JsonObjectBase.h"

class GroupItem {
 public:
  std::optional<std::vector<std::int32_t>> itemId;
  std::optional<std::vector<std::int16_t>> type;
};

class TaoJsonObject : public JsonObjectBase {
 public:
  std::int32_t packageId = 0;
  std::int32_t shopImg = 0;
  // 0: members are dress-up ids; 1: members are room ids.
  std::int16_t dressType = 0;
  std::int32_t price = 0;
  std::int32_t sort = 0;
  std::int32_t discount = 0;
  std::int32_t discountPrice = 0;
  bool isNew = false;
  bool isDressup = false;
  bool isDiamond = false;
  std::shared_ptr<GroupItem> group;
  bool isShowIcon = false;
};

// A second suit shape that nothing reads or writes; kept so the record set stays complete.
class RoomTaoJsonObject : public JsonObjectBase {
 public:
  std::int16_t packageId = 0;
  std::int16_t shopImg = 0;
  std::int16_t price = 0;
  std::int16_t sort = 0;
  std::int16_t discount = 0;
  std::int16_t discountPrice = 0;
  std::int16_t isNew = 0;
  std::shared_ptr<GroupItem> group;
};

using TaoJsonObjectPtr = std::shared_ptr<TaoJsonObject>;
