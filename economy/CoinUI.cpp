#include "economy/CoinUI.h"

#include <algorithm>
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
  // A balance is never below 0; a counter never shows a debt, whoever raised the change.
  if (mText) mText->text(std::to_string(std::max(coinSum, 0)));
}
