// The top bar's shop button: opens the shop and puts its close action on the back-key stack.
#pragma once
#include <vector>

#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"

class PanelFader;
class ReturnButton;

class OpenShopButton : public platform::Component {
 public:
  // The shop's opening tween and its visibility (scene).
  platform::Ref<platform::TweenAnimation> storeAnim;
  platform::Ref<PanelFader> storePanel;
  // Panels that keep the shop shut while they are shown.
  std::vector<platform::Ref<PanelFader>> blockers;

  void Start() override;
  // Fades itself out while the shop or a purchase panel is shown.
  void Update() override;
  void OpenShop();

 private:
  platform::Ref<platform::Button> button;
  platform::Ref<ReturnButton> storeBack;
};
