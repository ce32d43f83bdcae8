#include "economy/OpenShopButton.h"

#include <algorithm>

#include "shell/screen/ReturnButton.h"
#include "shell/ui/PanelFader.h"

using namespace platform;

void OpenShopButton::Start() {
  button = node()->GetComponent<Button>();
  if (button) button->onClick.AddListener([this] { OpenShop(); });
  if (Node* back = Node::FindWithTag("StoreBack")) storeBack = back->GetComponent<ReturnButton>();
}

void OpenShopButton::OpenShop() {
  // A modal panel keeps the shop shut beneath it.
  if (PanelFader::ModalShown() > 0) return;
  ShowShop();
}

void OpenShopButton::ShowShop() {
  // Already shown (or still fading): a second entry on the back-key stack would cost a back press.
  if (!storeAnim || (storePanel && storePanel->shown() > 0)) return;
  if (storePanel && PanelFader::ModalShown(storePanel->node()) > 0) return;
  if (storeBack) storeBack->Register();
  storeAnim->DOPlayForward();
}

void OpenShopButton::Update() {
  auto* group = node()->GetComponent<CanvasGroup>();
  if (!group || !storePanel) return;
  const float covered = std::max(storePanel->shown(), PanelFader::ModalShown());
  group->alpha = 1 - covered;
  group->blocksRaycasts = group->interactable = group->alpha > 0.9f;
}
