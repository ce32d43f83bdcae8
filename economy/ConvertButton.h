// A diamond-to-coin offer of the shop: sold through the purchase dialog for diamondNum diamonds.
#pragma once
#include <string>

#include "data/IBuyBase.h"
#include "platform/core/scene.h"
#include "platform/io/i18n.h"
#include "platform/ui/ui.h"

class ReturnButton;

// The dialog reads this offer through IBuyBase: price currency, order, picture and text.
// ConvertClick passes the price, diamondNum, when it opens the dialog.
class ConvertButton : public platform::Component, public IBuyBase {
 public:
  // Coins granted and diamonds charged.
  int coinNum = 0;
  int diamondNum = 0;

  void Start() override;
  void ConvertClick();

  std::shared_ptr<platform::Sprite> BuyIcon() override { return nullptr; }
  std::shared_ptr<platform::Sprite> BucceedIcon() override { return nullptr; }
  CoinType BuyType() override { return CoinType::Diamond; }
  // The coins travel in the order, which is why the success and failure callbacks below have
  // nothing to do.
  void FillOrder(PurchaseOrder& order) override { order.coins = coinNum; }
  void OnClickBuySucceed() override {}
  void OnClickBuyFile() override {}
  std::shared_ptr<platform::Sprite> GetMySprite() override;
  platform::Vec2 GetScale() override { return {1, 1}; }
  // The plural form follows coinNum: 1 gives "+1 coin", 500 gives "+500 coins" in the English
  // text.
  std::string Gives() override {
    return i18n::Fill(i18n::TrN("+{n} coin", "+{n} coins", coinNum), {{"n", std::to_string(coinNum)}});
  }
  void DumpFields(platform::FieldWriter& w) const override;

 private:
  platform::Ref<platform::Button> button;
  // ConvertClick ignores taps once this is no longer registered.
  platform::Ref<ReturnButton> storeBack;
};
