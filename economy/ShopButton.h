// A shop tab: its toggle shows or hides the tab's content and reports the tab once switched on.
#pragma once
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class ShopButton : public platform::Component {
 public:
  // The tab's content, shown while the tab is on.
  std::vector<platform::Ref<platform::Node>> SelectButtons;
  // Its own toggle, taken when created.
  platform::Ref<platform::Toggle> toggle;
  // Event reported whenever the tab is switched on, by a tap or by the game (at most twice per installation).
  std::string Log;

  void Awake() override;
  void Start() override;
  void OnValueChange(bool b);
  // Switches the tab on for the game: shows it and reports it as a tap would.
  void SwitchOn();

 private:
  void ShowContent(bool show);
};
