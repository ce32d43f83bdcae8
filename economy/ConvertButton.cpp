#include "economy/ConvertButton.h"

#include "shell/ReturnButton.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "economy/PayController.h"

using namespace platform;

void ConvertButton::Start() {
  button = node()->GetComponent<Button>();
  if (button) button->onClick.AddListener([this] { ConvertClick(); });
}

void ConvertButton::ConvertClick() {
  PayController* pay = PayController::_instance;
  if (!pay) return;
  if (DataManager::Instance().Diamond() < diamondNum) {
    pay->ToBuyDiamond();
    return;
  }
  EventManager& hub = EventManager::Instance();
  // The shop closes under the dialog.
  hub.OnAndroidReturn();
  if (ReturnButton* decline = pay->NoBuyReturn()) decline->Register();
  hub.OnClickPayGrid(diamondNum, this);
}

void ConvertButton::OnClickBuySucceed() {
  DataManager& store = DataManager::Instance();
  store.Coin(store.Coin() + coinNum);
  EventManager::Instance().OnCoinChange(store.Coin());
  EventManager::Instance().OnDiamondChange(store.Diamond());
}

std::shared_ptr<Sprite> ConvertButton::GetMySprite() {
  return PayController::_instance ? PayController::_instance->coinSprite : nullptr;
}

void ConvertButton::DumpFields(FieldWriter& w) const {
  w.Number("coinNum", coinNum);
  w.Number("diamondNum", diamondNum);
}
