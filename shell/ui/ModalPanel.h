// Marks a panel that takes the player's whole attention while it is in view (the exit panel, a photo's
// result): nothing outside it reacts to a tap meanwhile, not even what is drawn over it (an advert's
// banner). Panels faded in by a modal PanelFader (a purchase dialog, the daily calendar) count too.
#pragma once
#include <vector>

#include "platform/core/scene.h"

class ModalPanel : public platform::Component {
 public:
  ModalPanel();
  ~ModalPanel() override;
  ModalPanel(const ModalPanel&) = delete;
  ModalPanel& operator=(const ModalPanel&) = delete;

  // A marked panel is in view (active and not faded out), or a modal PanelFader shows its panel.
  static bool AnyOpen();

 private:
  static std::vector<ModalPanel*>& Live();
};
