#include "dressup/FontButton.h"

#include "dressup/FontItem.h"
#include "platform/io/i18n.h"
#include "shell/screen/AudioManager.h"

using namespace platform;

void FontButton::Awake() {
  button = node()->GetComponent<Button>();
  if (button) button->onClick.AddListener([this] { OnClick(); });
}

void FontButton::OnClick() {
  if (!FontItem::_instance) return;
  FontItem::_instance->SetEnable(true);
  // The style's sample words, in the player's language; what the player types stays as typed.
  FontJsonObejct style = myFontJsonObejct;
  if (style.saveText) style.saveText = i18n::Tr(*style.saveText);
  FontItem::_instance->ChangeToSaveData(style);
  if (AudioManager::_instance) AudioManager::_instance->ClickPlay();
}
