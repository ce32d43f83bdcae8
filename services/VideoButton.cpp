#include "services/VideoButton.h"

#include "platform/ui/ui.h"
#include "services/Upltvmgr.h"

using namespace platform;

void VideoButton::Start() {
  auto* button = node()->GetComponent<Button>();
  if (!button) return;
  Ref<VideoButton> self(this);
  button->onClick.AddListener([self] {
    if (self && Upltvmgr::_instance) Upltvmgr::_instance->PlayJiLi(self->currentVideoFrom);
  });
}
