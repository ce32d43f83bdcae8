#include "economy/DiamondUI.h"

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
  if (mText) mText->text(std::to_string(coinSum));
}
