/*
 * Wires the node's Button so that a click passes currentVideoFrom, read at click time, to
 * PlayJiLi; without an Upltvmgr it does nothing.
 */
#include "services/VideoButton.h"

#include "platform/io/assert.h"
#include "platform/ui/ui.h"
#include "services/Upltvmgr.h"

using namespace platform;

void VideoButton::Start() {
  auto* button = node()->GetComponent<Button>();
  if (!LUMORIA_ASSERT(button)) return;  // made on a button by its builder
  Ref<VideoButton> self(this);
  button->onClick.AddListener([self] {
    if (self && Upltvmgr::_instance) Upltvmgr::_instance->PlayJiLi(self->currentVideoFrom);
  });
}
