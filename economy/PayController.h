// The one purchase dialog: shows an offer, checks and deducts the balance, opens the success panel and
// hands back to the item; a short balance opens the not-enough panel and the shop's currency tab.
#pragma once
#include <memory>
#include <string>

#include "data/IBuyBase.h"
#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/io/i18n.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"

class ShopButton;
class ReturnButton;

class PayController : public platform::Component {
 public:
  // Opens the success panel when played forward.
  platform::Ref<platform::TweenAnimation> payAnimSuced;
  // The success panel's close button; its node carries the panel's back handler.
  platform::Ref<platform::Button> paySucedauto;
  // The one dialog; set on its first frame.
  static PayController* _instance;
  platform::Ref<platform::Button> BuyButton;
  // The decline button; its node carries the dialog's back handler.
  platform::Ref<platform::Button> NoBuyButton;
  // "Try on": shown for an offer that can be worn before it is bought; closes the dialog as the decline
  // does, then puts the item on (or takes it off again, "Take off", when it is on already). The price
  // stands beside it then, instead of in the middle.
  platform::Ref<platform::Button> TryOnButton;
  platform::Ref<platform::Text> tryOnLabel;
  platform::Ref<platform::RectTransform> pricePlate;
  static constexpr float kPriceAlone = 0, kPriceBesideTryOn = -165;
  platform::Ref<platform::Text> PriceText;
  // The offer's picture, the currency icon beside the price, the picture in the success panel.
  platform::Ref<platform::Image> showImage;
  platform::Ref<platform::Image> coinImage;
  platform::Ref<platform::Image> autoSprite;
  // Under the offer's picture and on the success panel: what the offer gives (IBuyBase::Gives).
  platform::Ref<platform::Text> givesText;
  platform::Ref<platform::Text> successText;
  // The not-enough panel; it or a child carries its back handler.
  platform::Ref<platform::TweenAnimation> BuyFail;
  // The shop tab switched on when a balance is short.
  platform::Ref<ShopButton> OpenGold;
  std::shared_ptr<platform::Sprite> coinSprite;
  std::shared_ptr<platform::Sprite> diamondSprite;
  // Largest side of the offer's picture and of the success picture.
  static constexpr float kShowFrame = 340;
  static constexpr float kSuccessFrame = 380;
  // Told when a purchase could not be saved (and so cost nothing).
  static constexpr const char* kNotSavedToast =
      N_("Couldn't save your purchase, so nothing was charged. Please try again.");
  // Told when the coins an offer grants would not fit in the balance (so it is not sold).
  static constexpr const char* kPurseFullToast = N_("Your coin purse is full!");
  // The success panel's line when the item names nothing of its own.
  static constexpr const char* kYoursNow = N_("It's yours now!");
  // Shows a toast through the shell's toaster (or the platform's when there is none).
  static void Say(const char* text);

  ~PayController() override;
  void Start() override;

  // Opens the dialog for an offer (a second offer while it is open replaces the first).
  void PayEvent(int price, IBuyBase* buyItem);
  void BuyButtonClick();
  // Declining is done by the back handler on the decline button; nothing to do here.
  void NoBuyButtonClick();
  void TryOnButtonClick();
  // The not-enough route.
  void ToBuyDiamond();
  // Writes the price label and picks the currency icon of the item on offer.
  void SetPrice(const std::string& price);
  void PayAnimPlay(bool isPlay);
  // The success panel for a suit granted without a dialog step.
  void Good(IBuyBase* taoItem);

  // The back handlers of the three panels (tests and the items that offer themselves).
  ReturnButton* NoBuyReturn() const;
  ReturnButton* SuccessReturn() const;
  ReturnButton* BuyFailReturn() const;
  // The offer on show (kept after the dialog closes until the next one).
  int currentPrice() const { return price; }
  IBuyBase* currentItem() const;
  void DumpFields(platform::FieldWriter& w) const override;

 private:
  void ShowSuccess(platform::Vec2 scale, std::shared_ptr<platform::Sprite> picture, const std::string& gives);
  platform::Ref<platform::TweenAnimation> payAnim;
  int price = 0;
  IBuyBase* currentBuyBase = nullptr;
  // Set when the item is an engine object, so a destroyed item is never called.
  std::shared_ptr<platform::LifeToken> currentLife;
  // The offer on show has not been bought yet.
  bool offerOpen = false;
};
