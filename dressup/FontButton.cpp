#include "dressup/FontButton.h"

#include "dressup/FontItem.h"
#include "shell/screen/AudioManager.h"

using namespace platform;

void FontButton::Awake() {
  button = node()->GetComponent<Button>();
  if (button) button->onClick.AddListener([this] { OnClick(); });
}

void FontButton::OnClick() {
  if (!FontItem::_instance) return;
  FontItem::_instance->SetEnable(true);
  FontItem::_instance->ChangeToSaveData(myFontJsonObejct);
  if (AudioManager::_instance) AudioManager::_instance->ClickPlay();
}
