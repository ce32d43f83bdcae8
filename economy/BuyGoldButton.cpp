#include "economy/BuyGoldButton.h"

#include "economy/Ports.h"
#include "platform/io/assert.h"
#include "platform/ui/ui.h"

using namespace platform;

void BuyGoldButton::Start() {
  auto* button = node()->GetComponent<Button>();
  if (!LUMORIA_ASSERT(button)) return;  // made on a button by the shop builder
  Ref<BuyGoldButton> self(this);
  button->onClick.AddListener([self] {
    if (self) self->OnClick();
  });
}

void BuyGoldButton::OnClick() {
  if (currentBuyType == CurrentBuyType::ActiveVideo) economy::ports.playJiLi(CurrentVideoFrom::active);
}
