// A slot panel that starts open but unseen, so that its slots start up (register their previews, read
// their files) before anyone opens it; it closes once start-up is done, unless the player opened it.
#pragma once
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class StartVeil : public platform::Component {
 public:
  // How long the panel stays open and unseen after its first frame.
  float seconds = 1.1f;

  void Awake() override;
  void Start() override;
  // The player opens the panel: it shows at once and stays open.
  void Reveal();
  // Still unseen (start-up not over, nobody opened it).
  bool veiled() const { return veiled_; }

 private:
  platform::Ref<platform::CanvasGroup> group;
  bool veiled_ = true;
};
