#include "economy/ShopButton.h"

#include "shell/screen/FireBasemgr.h"

using namespace platform;

void ShopButton::Awake() {
  toggle = node()->GetComponent<Toggle>();
  if (toggle) toggle->onValueChanged.AddListener([this](bool b) { OnValueChange(b); });
}

void ShopButton::Start() {
  // The tab named "Shop" is the one the shop opens on.
  if (node()->name() == "Shop") SwitchOn();
}

void ShopButton::SwitchOn() {
  // A toggle already on raises nothing: the tab is shown all the same.
  if (toggle && !toggle->isOn()) {
    toggle->isOn(true);
    return;
  }
  ShowContent(true);
}

void ShopButton::OnValueChange(bool b) {
  ShowContent(b);
  if (b && !Log.empty()) FireBasemgr::Instance().FirebaseEvnet(Log, FireBaseEventType::Once);
}

void ShopButton::ShowContent(bool show) {
  for (auto& content : SelectButtons)
    if (content) content->SetActive(show);
}
