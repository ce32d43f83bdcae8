#include "economy/ConvertButton.h"

#include <limits>

#include "shell/screen/ReturnButton.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "economy/PayController.h"

using namespace platform;

void ConvertButton::Start() {
  button = node()->GetComponent<Button>();
  if (button) button->onClick.AddListener([this] { ConvertClick(); });
  if (Node* back = Node::FindWithTag("StoreBack")) storeBack = back->GetComponent<ReturnButton>();
}

void ConvertButton::ConvertClick() {
  PayController* pay = PayController::_instance;
  // Once per showing of the shop: a second tap must not close the dialog the first one opened.
  if (!pay || (storeBack && !storeBack->registered())) return;
  // Coins that would not fit in the balance are not sold: the diamonds would buy nothing.
  if (coinNum > 0 && DataManager::Instance().Coin() > std::numeric_limits<int>::max() - coinNum) {
    PayController::Say(PayController::kPurseFullToast);
    return;
  }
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

std::shared_ptr<Sprite> ConvertButton::GetMySprite() {
  return PayController::_instance ? PayController::_instance->coinSprite : nullptr;
}

void ConvertButton::DumpFields(FieldWriter& w) const {
  w.Number("coinNum", coinNum);
  w.Number("diamondNum", diamondNum);
}
