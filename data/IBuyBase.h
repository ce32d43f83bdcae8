// Anything that can be bought through the purchase dialog.
#pragma once
#include <memory>
#include <string>

#include "data/Enums.h"
#include "data/Purchase.h"
#include "platform/core/scene.h"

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
  // What the purchase stores or credits besides the charge (see Purchase): an owned record and its
  // write, or coins. The dialog has filled in the currency and the price. Default: nothing but the charge.
  virtual void FillOrder(PurchaseOrder& order) { (void)order; }
  // The item's own action once the purchase is stored and charged (show it unlocked, report it).
  virtual void OnClickBuySucceed() = 0;
  // The item's failure action (the dialog never calls it).
  virtual void OnClickBuyFile() = 0;
  // Fallback picture for both panels.
  virtual std::shared_ptr<platform::Sprite> GetMySprite() = 0;
  // Scale of the picture in the dialog and the success panel.
  virtual platform::Vec2 GetScale() = 0;
  // What the offer gives, in a few words with its figures, for the dialog and the success panel
  // ("+50 coins"); empty: the picture says it.
  virtual std::string Gives() { return {}; }
  // Whether the offer can be put on before it is bought (a locked piece of clothing), and whether it is
  // on her as a try-on now; the dialog's "Try on" button calls TryOn once the dialog has closed, which
  // puts it on, or takes it off when it is on already.
  virtual bool CanTryOn() { return false; }
  virtual bool TriedOn() { return false; }
  virtual void TryOn() {}
};
