// One room item of the catalogue, or one placed room object (which always works on its own clone).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/Enums.h"
#include "data/JsonObjectBase.h"

class RoomJsonObject : public JsonObjectBase {
 public:
  std::int16_t dressupId = 0;
  RoomEquipTypeID categoryId = static_cast<RoomEquipTypeID>(0);
  std::optional<std::string> name;
  float myScale = 0;
  std::int16_t isShow = 0;
  // 0: no stored order, placement decides.
  std::int32_t layerIndex = 0;
  float xPos = 0;
  float yPos = 0;
  // For a Body record: the outfit slot whose picture it shows.
  std::int16_t ratio = 0;
  std::int32_t FlipDir = 0;
  std::int16_t repeatLimit = 0;

  // A new record with every field copied, so a placed object never moves the catalogue record.
  std::shared_ptr<RoomJsonObject> Clone() const { return std::make_shared<RoomJsonObject>(*this); }
};

using RoomJsonObjectPtr = std::shared_ptr<RoomJsonObject>;
