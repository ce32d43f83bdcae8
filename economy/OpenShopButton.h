// The top bar's shop button: opens the shop and puts its close action on the back-key stack.
#pragma once
#include "platform/core/scene.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"

class PanelFader;
class ReturnButton;

class OpenShopButton : public platform::Component {
 public:
  // The shop's opening tween and its visibility (scene).
  platform::Ref<platform::TweenAnimation> storeAnim;
  platform::Ref<PanelFader> storePanel;

  void Start() override;
  // Fades itself out while the shop or a modal panel (a purchase panel, the calendar) is shown.
  void Update() override;
  // The bag's tap: no shop while a modal panel (a purchase panel, the calendar) is shown.
  void OpenShop();
  // The shop asked for from elsewhere (an advert): it may open over a modal panel it draws over (the
  // calendar), but not under one drawn over it (a purchase panel).
  void ShowShop();

 private:
  platform::Ref<platform::Button> button;
  platform::Ref<ReturnButton> storeBack;
};
