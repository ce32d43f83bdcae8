/*
 * Answers a click on a category tab by passing its category to the palette and the panel manager,
 * moving the highlight and playing a sound. Start looks up the references that the click handler
 * uses.
 */
#include "dressup/SelectButton.h"

#include "shell/screen/AudioManager.h"
#include "shell/ui/ButtonSpriteChange.h"
#include "dressup/ColorManager.h"
#include "shell/screen/PanelManager.h"
#include "shell/screen/SelectBGctr.h"

using namespace platform;

void SelectButton::Start() {
  button = node()->GetComponent<Button>();
  if (button) button->onClick.AddListener([this] { OnClickSelectButton(); });
  if (Node* poston = Node::FindWithTag("poston"))
    buttonSpriteBody = poston->GetComponent<ButtonSpriteChange>();
  if (Node* parent = node()->parent()) image = parent->GetComponent<Image>();
}

void SelectButton::OnClickSelectButton() {
  if (ColorManager::_instance) ColorManager::_instance->SetSprite(myEquipType);
  if (SelectBGctr* highlight = SelectBGctr::Of(node())) highlight->ChangeBG(image.get());
  PanelManager& panels = PanelManager::Instance();
  panels.CurrentType(myEquipType);
  // The panel filed under None is switched here directly: shown for a tab of that type and hidden
  // for another.
  if (auto it = panels.EquipDic_Camvas.find(BigEquipTypeID::None);
      it != panels.EquipDic_Camvas.end() && it->second)
    it->second->node()->SetActive(myEquipType == BigEquipTypeID::None);
  if (AudioManager::_instance) AudioManager::_instance->ClickPlay();
  // Once State is true, further tab clicks leave this button alone.
  if (buttonSpriteBody && !buttonSpriteBody->State) buttonSpriteBody->OnClickButton();
}
