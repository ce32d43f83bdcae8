/*
 * Handles a tap on a room category tab: moves the highlight, opens the item panel, switches the
 * grids and plays the click sound. The parts it needs are looked up at start and again on a tap.
 */
#include "room/RoomSelectButton.h"

#include <stdexcept>

#include "shell/screen/AudioManager.h"
#include "shell/ui/ButtonSpriteChange.h"
#include "shell/screen/PanelManager.h"
#include "shell/screen/SelectBGctr.h"

using namespace platform;

void RoomSelectButton::Start() {
  button = node()->GetComponent<Button>();
  if (button) button->onClick.AddListener([this] { OnClickSelectButton(); });
  FindParts();
}

void RoomSelectButton::FindParts() {
  // Fills only references that are still empty. The highlighted picture is the parent's, not the
  // tab's own.
  if (!buttonSpriteChangeRoom)
    if (Node* fold = Node::FindWithTag("postonRoom")) buttonSpriteChangeRoom = fold->GetComponent<ButtonSpriteChange>();
  if (!image)
    if (Node* parent = node()->parent()) image = parent->GetComponent<Image>();
}

void RoomSelectButton::OnClickSelectButton() {
  FindParts();
  if (SelectBGctr* highlight = SelectBGctr::Of(node())) highlight->ChangeBG(image.get());
  // Pressed only while State is false, so changing tabs leaves an already open panel alone.
  if (buttonSpriteChangeRoom && !buttonSpriteChangeRoom->State) buttonSpriteChangeRoom->OnClickButton();
  PanelManager& panels = PanelManager::Instance();
  panels.RoomCurrentType(myEquipType);
  // The panel registered under None is switched here separately: active for the None tab, hidden
  // for the others.
  if (auto it = panels.roomEquipDic_Camvas.find(RoomEquipTypeID::None);
      it != panels.roomEquipDic_Camvas.end() && it->second)
    it->second->node()->SetActive(myEquipType == RoomEquipTypeID::None);
  if (AudioManager::_instance) AudioManager::_instance->ClickPlay();
}
