/*
 * Turns a tap into a sequence spread over frames: two back steps, then the shop's close action is
 * registered and its tween plays forward.
 */
#include "economy/GoToStore.h"

#include "shell/screen/ReturnButton.h"
#include "data/EventManager.h"

using namespace platform;

void GoToStore::Start() {
  button = node()->GetComponent<Button>();
  if (button) button->onClick.AddListener([this] { GotoShop(); });
  if (Node* back = Node::FindWithTag("StoreBack")) storeBack = back->GetComponent<ReturnButton>();
}

void GoToStore::GotoShop() {
  // Without a panelBack every tap counts.
  if (panelBack && !panelBack->registered()) return;
  StartCoroutine(GotoShopSteps());
}

// One panel per frame, so each close action sees the stack the previous one left.
Routine GoToStore::GotoShopSteps() {
  EventManager::Instance().OnAndroidReturn();
  co_await NextFrame{};
  EventManager::Instance().OnAndroidReturn();
  co_await NextFrame{};
  // Registered only after both back steps, so neither of them can take the shop's own entry.
  if (storeBack) storeBack->Register();
  if (storeAnim) storeAnim->DOPlayForward();
}

void GoToStore::DiamondAddToStroe() {
  EventManager::Instance().OnAndroidReturn();
}
