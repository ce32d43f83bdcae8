// Anything that can be bought through the purchase dialog.
#pragma once
#include <memory>

#include "data/Enums.h"
#include "platform/scene.h"

namespace platform {
class Sprite;
}

class IBuyBase {
 public:
  virtual ~IBuyBase() = default;
  // Picture shown in the dialog; none: GetMySprite().
  virtual std::shared_ptr<platform::Sprite> BuyIcon() = 0;
  // Picture shown in the success panel; none: GetMySprite().
  virtual std::shared_ptr<platform::Sprite> BucceedIcon() = 0;
  // Currency of the price.
  virtual CoinType BuyType() = 0;
  // The item's own action once the price has been deducted.
  virtual void OnClickBuySucceed() = 0;
  // The item's failure action (the dialog never calls it).
  virtual void OnClickBuyFile() = 0;
  // Fallback picture for both panels.
  virtual std::shared_ptr<platform::Sprite> GetMySprite() = 0;
  // Scale of the picture in the dialog and the success panel.
  virtual platform::Vec2 GetScale() = 0;
};
