// "To the shop" from a stacked panel: closes the panel and the one beneath it, then opens the shop.
#pragma once
#include "platform/core/routines.h"
#include "platform/core/scene.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"

class ReturnButton;

class GoToStore : public platform::Component {
 public:
  // Opens the shop when played forward (the shop's own tween; set in the scene).
  platform::Ref<platform::TweenAnimation> storeAnim;
  // The close action of the panel this button sits on; taps count only while that panel is showing.
  platform::Ref<ReturnButton> panelBack;

  void Start() override;
  void GotoShop();
  // Closes the topmost panel.
  void DiamondAddToStroe();

 private:
  platform::Routine GotoShopSteps();
  platform::Ref<platform::Button> button;
  platform::Ref<ReturnButton> storeBack;
};
