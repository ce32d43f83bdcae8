// What the suit-cell factory needs from a suit cell ("Prefabs/TaoItem", "Prefabs/GoodTaoItem"). It sits
// here because the factory belongs to the grids and the cell to the shop, two screens side by side.
#pragma once
#include <memory>
#include <string>

#include "data/TaoJsonObject.h"

namespace platform {
class Sprite;
}

class ITaoGridCell {
 public:
  virtual ~ITaoGridCell() = default;
  virtual void SetRecord(const TaoJsonObjectPtr& record) = 0;
  virtual void SetImage(const std::shared_ptr<platform::Sprite>& sprite) = 0;
  virtual void SetText(const std::string& price) = 0;
  virtual void SetNewImage(bool state) = 0;
  // The owned suit keeps its wear-all control, or (not a dress-up suit) has it switched off too.
  virtual void SetButtonEnable() = 0;
  virtual void WearAllButton() = 0;
};
