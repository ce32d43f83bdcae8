/*
 * Listens to the button on its own node and passes a tap on an ActiveVideo offer to the playJiLi
 * port; other types ignore it.
 */
#include "economy/BuyGoldButton.h"

#include "economy/Ports.h"
#include "platform/ui/ui.h"

using namespace platform;

void BuyGoldButton::Start() {
  auto* button = node()->GetComponent<Button>();
  if (!button) return;
  Ref<BuyGoldButton> self(this);
  button->onClick.AddListener([self] {
    if (self) self->OnClick();
  });
}

void BuyGoldButton::OnClick() {
  if (currentBuyType == CurrentBuyType::ActiveVideo) economy::ports.playJiLi(CurrentVideoFrom::active);
}
