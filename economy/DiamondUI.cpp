#include "economy/DiamondUI.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "data/EventManager.h"

using namespace platform;

void DiamondUI::Awake() {
  EventManager::Instance().DiamondChangeEvent.Subscribe(this, &DiamondUI::UpdateShow);
  mText = node()->GetComponent<Text>();
  UpdateShow(DataManager::Instance().Diamond());
}

void DiamondUI::UpdateShow(int coinSum) {
  // A balance is never below 0; a counter never shows a debt, whoever raised the change.
  if (mText) mText->text(std::to_string(std::max(coinSum, 0)));
}
