#include "economy/PayController.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "economy/BuySuit.h"
#include "economy/EconomyArt.h"
#include "economy/ShopButton.h"
#include "economy/TaoItem.h"
#include "platform/host/android.h"
#include "platform/io/assert.h"
#include "platform/io/i18n.h"
#include "platform/ui/translated.h"
#include "shell/screen/ReturnButton.h"
#include "shell/screen/SmallTools.h"

using namespace platform;

PayController* PayController::_instance = nullptr;

namespace {

// Shows a picture in its frame at most at twice its own size, so a small icon stays crisp, in its own
// proportions. The item's scale is the node's scale; the rect takes it out again, so a picture drawn for
// a wide slot (a suit's banner) fits the frame like any other.
void ShowPicture(Image* image, std::shared_ptr<Sprite> picture, float frame, Vec2 scale) {
  image->sprite = std::move(picture);
  image->node()->localScale({scale.x, scale.y, 1});
  auto* rt = image->rectTransform();
  if (!LUMORIA_ASSERT(rt)) return;  // a UI image always has one
  Vec2 shown{frame, frame};
  if (image->sprite) {
    const Rect r = image->sprite->rect();
    const float longest = std::max(r.width, r.height);
    if (longest > 0) {
      const float side = std::min(frame, 2 * longest);
      shown = {side * r.width / longest, side * r.height / longest};
    }
  }
  image->preserveAspect = false;
  rt->sizeDelta = {shown.x / (scale.x != 0 ? scale.x : 1), shown.y / (scale.y != 0 ? scale.y : 1)};
}

}  // namespace

PayController::~PayController() {
  if (_instance == this) _instance = nullptr;
}

void PayController::Start() {
  payAnim = node()->GetComponent<TweenAnimation>();
  _instance = this;
  EventManager::Instance().OnClickPayGridEvent.Subscribe(this, &PayController::PayEvent);
  if (BuyButton) BuyButton->onClick.AddListener([this] { BuyButtonClick(); });
  if (NoBuyButton) NoBuyButton->onClick.AddListener([this] { NoBuyButtonClick(); });
  if (TryOnButton) TryOnButton->onClick.AddListener([this] { TryOnButtonClick(); });
  coinSprite = economy::art::CurrencyIcon(CoinType::Gold);
  diamondSprite = economy::art::CurrencyIcon(CoinType::Diamond);
}

IBuyBase* PayController::currentItem() const {
  if (currentLife && !currentLife->alive) return nullptr;
  return currentBuyBase;
}

void PayController::PayEvent(int offerPrice, IBuyBase* buyItem) {
  currentBuyBase = buyItem;
  auto* object = dynamic_cast<Object*>(buyItem);
  currentLife = object ? object->life() : nullptr;
  price = offerPrice;
  offerOpen = buyItem != nullptr;
  if (payAnim) payAnim->DOPlayForward();
  if (!buyItem) return;
  const Vec2 scale = buyItem->GetScale();
  if (showImage) {
    auto icon = buyItem->BuyIcon();
    ShowPicture(showImage.get(), icon ? icon : buyItem->GetMySprite(), kShowFrame, scale);
  }
  SetPrice(std::to_string(offerPrice));
  const bool tryOn = buyItem->CanTryOn();
  if (TryOnButton) TryOnButton->node()->SetActive(tryOn);
  if (tryOnLabel) ShowTranslated(tryOnLabel, buyItem->TriedOn() ? N_("Take off") : N_("Try on"));
  if (pricePlate) {
    Vec2 at = pricePlate->anchoredPosition();
    at.x = tryOn ? kPriceBesideTryOn : kPriceAlone;
    pricePlate->anchoredPosition(at);
  }
  if (givesText) {
    const std::string gives = buyItem->Gives();
    givesText->text(gives);
    givesText->node()->SetActive(!gives.empty());
  }
}

void PayController::SetPrice(const std::string& text) {
  if (PriceText) PriceText->text(text);
  IBuyBase* item = currentItem();
  if (coinImage)
    coinImage->sprite = item && item->BuyType() == CoinType::Diamond ? diamondSprite : coinSprite;
}

void PayController::BuyButtonClick() {
  IBuyBase* item = currentItem();
  // One purchase per offer: a second tap while the dialog fades out must not charge again.
  if (!item || !offerOpen) return;
  PurchaseOrder order;
  order.currency = item->BuyType();
  order.price = price;
  item->FillOrder(order);
  const PurchaseResult result = Purchase::Buy(order);
  switch (result) {
    case PurchaseResult::ShortBalance:
      ToBuyDiamond();
      return;
    case PurchaseResult::NotStored:
    case PurchaseResult::PurseFull: {
      const bool full = result == PurchaseResult::PurseFull;
      offerOpen = false;
      // Nothing was charged and the item stays locked; the dialog's own entry is the newest.
      if (ReturnButton* decline = NoBuyReturn(); decline && decline->registered())
        EventManager::Instance().OnAndroidReturn();
      else if (payAnim)
        payAnim->DOPlayBackwards();
      Say(full ? kPurseFullToast : kNotSavedToast);
      return;
    }
    case PurchaseResult::Bought:
      break;
  }
  offerOpen = false;
  auto icon = item->BucceedIcon();
  const Vec2 scale = item->GetScale();
  // The success panel shows what was just bought: a suit's preview only for a suit.
  if (!dynamic_cast<TaoItem*>(item) && BuySuit::_instance) BuySuit::_instance->SetActiv(false);
  ShowSuccess(scale, icon ? icon : item->GetMySprite(), item->Gives());
  item->OnClickBuySucceed();
}

void PayController::Say(const char* text) {
  if (SmallTools::_instance)
    SmallTools::_instance->ShowToast(text, 1);
  else
    platform::Toasts::Show(i18n::Tr(text), 1);
}

void PayController::ShowSuccess(Vec2 scale, std::shared_ptr<Sprite> picture, const std::string& gives) {
  if (autoSprite) ShowPicture(autoSprite.get(), std::move(picture), kSuccessFrame, scale);
  if (successText) successText->text(gives.empty() ? std::string(i18n::Tr(kYoursNow)) : gives + "!");
  // The top entry is the decline handler the item pushed with its offer: the dialog's own entry.
  EventManager::Instance().OnAndroidReturn();
  if (payAnimSuced) payAnimSuced->DOPlayForward();
  if (ReturnButton* back = SuccessReturn()) back->Register();
  if (payAnim) payAnim->DOPlayBackwards();
}

void PayController::NoBuyButtonClick() {}

void PayController::TryOnButtonClick() {
  IBuyBase* item = currentItem();
  if (!offerOpen || !item || !item->CanTryOn()) return;
  offerOpen = false;
  // Closes as a decline does: the dialog's entry is the newest on the back-key stack.
  if (ReturnButton* decline = NoBuyReturn(); decline && decline->registered())
    EventManager::Instance().OnAndroidReturn();
  else if (payAnim)
    payAnim->DOPlayBackwards();
  item->TryOn();
}

void PayController::ToBuyDiamond() {
  if (ReturnButton* back = BuyFailReturn()) back->Register();
  if (BuyFail) BuyFail->DOPlayForward();
  if (OpenGold) OpenGold->SwitchOn();
}

void PayController::PayAnimPlay(bool isPlay) {
  if (!LUMORIA_ASSERT(payAnim)) return;  // the dialog builder wires it
  if (isPlay)
    payAnim->DOPlayForward();
  else
    payAnim->DOPlayBackwards();
}

void PayController::Good(IBuyBase* taoItem) {
  if (taoItem) ShowSuccess(taoItem->GetScale(), taoItem->GetMySprite(), taoItem->Gives());
}

ReturnButton* PayController::NoBuyReturn() const {
  return NoBuyButton ? NoBuyButton->node()->GetComponent<ReturnButton>() : nullptr;
}

ReturnButton* PayController::SuccessReturn() const {
  return paySucedauto ? paySucedauto->node()->GetComponent<ReturnButton>() : nullptr;
}

ReturnButton* PayController::BuyFailReturn() const {
  return BuyFail ? BuyFail->node()->GetComponentInChildren<ReturnButton>(true) : nullptr;
}

void PayController::DumpFields(FieldWriter& w) const {
  w.Number("price", price);
  w.Bool("offerOpen", offerOpen);
}
