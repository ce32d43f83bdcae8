#include "economy/WearAll.h"

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "economy/Ports.h"
#include "economy/TaoItem.h"
#include "platform/host/android.h"
#include "shell/screen/PlayerManager.h"
#include "shell/screen/SmallTools.h"

using namespace platform;

void WearAll::Start() {
  button = node()->GetComponent<Button>();
  if (node()->parent()) item = node()->parent()->GetComponentInParent<TaoItem>();
  if (button) button->onClick.AddListener([this] { OnClick(); });
}

void WearAll::OnClick() {
  // Only a bought suit is worn, and one tap at a time.
  if (wearing || !item || !item->bought() || !item->myTaoJsonObject) return;
  wearing = true;
  economy::ports.clearCharacter();
  // The shop lies over the character: it closes (it is the top panel, or the cell could not be
  // tapped), and so does the room if the shop was opened there, so the player sees the suit go on.
  auto* panel = node()->GetComponentInParent<CanvasGroup>();
  EventManager& hub = EventManager::Instance();
  if (panel && panel->alpha > 0 && !hub.androidBack.empty()) hub.OnAndroidReturn();
  economy::ports.showCharacter();
  StartCoroutine(WearMembers());
}

Routine WearAll::WearMembers() {
  // The taken-off layers go at the end of this frame; the suit goes on in the next.
  co_await NextFrame{};
  wearing = false;
  if (!item || !item->myTaoJsonObject) co_return;
  const TaoJsonObject& suit = *item->myTaoJsonObject;
  Node* player = PlayerManager::Instance ? PlayerManager::Instance->PlayerTransform.get() : nullptr;
  if (suit.dressType == 0 && suit.group && suit.group->itemId && player) {
    auto& catalogue = DataManager::Instance().BodyJson();
    for (int id : *suit.group->itemId)
      if (auto* record = catalogue.TryGet(id))
        EventManager::Instance().CreateBodyItemAtTransform(*record, player, false);
  }
  if (SmallTools::_instance)
    SmallTools::_instance->ShowToast(kDoneToast, 1);
  else
    Toasts::Show(i18n::Tr(kDoneToast), 1);
}
