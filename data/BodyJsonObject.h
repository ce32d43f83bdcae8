// One dress-up item of the catalogue, also saved in outfit slots and the bought-items file.
#pragma once
#include <cstdint>
#include <memory>

#include "data/Enums.h"
#include "data/JsonObjectBase.h"

class BodyJsonObject : public JsonObjectBase {
 public:
  std::int16_t dressupID = 0;
  ::BigEquipTypeID BigEquipTypeID = static_cast<::BigEquipTypeID>(0);
  std::int16_t isShowStore = 0;
  std::int16_t SmallEquipType = 0;
  std::int16_t isNew = 0;
  // 1 free, 0 locked for coins, 2 locked for diamonds.
  std::int16_t isUnlock = 0;
  std::int16_t productPrice = 0;
  float colorR = 0;
  float colorG = 0;
  float colorB = 0;
  std::int16_t layerIndex01 = 0;
  std::int16_t layerIndex02 = 0;
  std::int32_t tag = 0;
  std::int32_t tagValue = 0;
  std::int16_t colorId = 0;
  // The palette colour of a tintable top, dress, skirt or trousers (18: its own colours). Saved under a
  // key of its own, and only when a piece carries a tint, so an outfit without one is written as before.
  std::int16_t tintId = 18;
};

using BodyJsonObjectPtr = std::shared_ptr<BodyJsonObject>;
