/*
 * Resets a character to default hair without added items. Start looks up the hair and clothes
 * layers once and ties the button to Clear, which runs OnClickClear on the player's character.
 * That method swaps the hair records and sprites, sends the colour changes through the event hub,
 * has CloneClear remove the added layers, and finally asks the outfit history to hold the step
 * open.
 */
#include "dressup/ClearDressup.h"

#include "shell/screen/PlayerManager.h"
#include "data/ConstNumber.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "shell/screen/AssetsManager.h"
#include "dressup/BodyItem.h"
#include "dressup/InitColor.h"
#include "dressup/OutfitHistory.h"
#include "platform/ui/ui.h"

using namespace platform;

ClearDressup* ClearDressup::_instance = nullptr;

ClearDressup::~ClearDressup() {
  if (_instance == this) _instance = nullptr;
}

void ClearDressup::Awake() {
  _instance = this;
}

void ClearDressup::Start() {
  if (auto* button = node()->GetComponent<Button>()) button->onClick.AddListener([this] { Clear(); });
  Node* player = PlayerManager::Instance ? PlayerManager::Instance->PlayerTransform.get() : nullptr;
  if (!player) return;
  // A layer that is missing leaves its two Refs empty, which OnClickClear tests before use.
  auto take = [player](const char* name, Ref<BodyItem>& item, Ref<SpriteRenderer>& renderer) {
    if (Node* layer = player->Find(name)) {
      item = layer->GetComponent<BodyItem>();
      renderer = layer->GetComponent<SpriteRenderer>();
    }
  };
  take("FrontHair", FrontHairItem, FrontHairItemsr);
  take("backHair", backHairItem, backHairItemsr);
  take("clothes", clothesItem, clothesItemsr);
}

void ClearDressup::Clear() {
  if (PlayerManager::Instance) OnClickClear(PlayerManager::Instance->PlayerTransform.get(), true);
}

void ClearDressup::OnClickClear(Node* targetParent, bool clearBody) {
  auto& catalogue = DataManager::Instance().BodyJson();
  AssetsManager& assets = AssetsManager::Instance();
  // Both default records must be in the catalogue by now, since they are dereferenced below for
  // their sprites.
  BodyJsonObjectPtr back = catalogue[ConstNumber::DefaultBackHairID];
  BodyJsonObjectPtr front = catalogue[ConstNumber::DefaultFrontHairID];
  if (backHairItem) backHairItem->myJsonObject = back;
  if (backHairItemsr) backHairItemsr->sprite = assets.GetBodySprite(*back);
  if (FrontHairItem) FrontHairItem->myJsonObject = front;
  if (FrontHairItemsr) FrontHairItemsr->sprite = assets.GetBodySprite(*front);

  EventManager& hub = EventManager::Instance();
  // Sent after the swap, so a listener that looks at the layers finds the default hair there.
  hub.BodyColorChange(BigEquipTypeID::刘海, ConstNumber::DefaultColor, false);
  hub.BodyColorChange(BigEquipTypeID::后头发, ConstNumber::DefaultColor, false);
  // The button passes true, which sends ClearHand for the clothes; with false the body colours are
  // reset through InitColor, if there is one.
  if (clearBody)
    hub.BodyColorChange(BigEquipTypeID::外套, ConstNumber::ClearHand, false);
  else if (InitColor::_instance)
    InitColor::_instance->ResetBodyColor();
  CloneClear(targetParent);
  // Whatever is put on after a clear comes a frame later: it belongs to the same step.
  dressup::OutfitHistory::HoldThroughNextFrame();
}

void ClearDressup::CloneClear(Node* targetParent) {
  if (!targetParent) return;
  // Goes from the last child down to index 4: with seven children, 6, 5 and 4 go and 0 to 3 stay.
  // With four or fewer the loop does not run.
  for (int i = targetParent->childCount() - 1; i >= kFixedLayers; --i) Destroy(targetParent->GetChild(i));
}
