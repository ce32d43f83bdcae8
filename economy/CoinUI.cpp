#include "economy/CoinUI.h"

#include <string>

#include "data/DataManager.h"
#include "data/EventManager.h"

using namespace platform;

void CoinUI::Awake() {
  EventManager::Instance().CoinChangeEvent.Subscribe(this, &CoinUI::UpdateShow);
  mText = node()->GetComponent<Text>();
  UpdateShow(DataManager::Instance().Coin());
}

void CoinUI::UpdateShow(int coinSum) {
  if (mText) mText->text(std::to_string(coinSum));
}
