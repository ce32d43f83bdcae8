#include "economy/OpenShopButton.h"

#include <algorithm>

#include "shell/ReturnButton.h"
#include "economy/PanelFader.h"

using namespace platform;

void OpenShopButton::Start() {
  button = node()->GetComponent<Button>();
  if (button) button->onClick.AddListener([this] { OpenShop(); });
  if (Node* back = Node::FindWithTag("StoreBack")) storeBack = back->GetComponent<ReturnButton>();
}

void OpenShopButton::OpenShop() {
  // Already shown (or still fading): a second entry on the back-key stack would cost a back press.
  if (!storeAnim || (storePanel && storePanel->shown() > 0)) return;
  for (auto& blocker : blockers)
    if (blocker && blocker->shown() > 0) return;
  if (storeBack) storeBack->Register();
  storeAnim->DOPlayForward();
}

void OpenShopButton::Update() {
  auto* group = node()->GetComponent<CanvasGroup>();
  if (!group || !storePanel) return;
  float covered = storePanel->shown();
  for (auto& blocker : blockers)
    if (blocker) covered = std::max(covered, blocker->shown());
  group->alpha = 1 - covered;
  group->blocksRaycasts = group->interactable = group->alpha > 0.9f;
}
