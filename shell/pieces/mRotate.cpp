#include "shell/pieces/mRotate.h"

#include "platform/core/routines.h"
#include "platform/ui/motion.h"
#include "platform/ui/ui.h"

// An endless decorative turn: at the ambient rate, and standing still while motion is reduced.
void mRotate::Update() {
  if (speed == 0 || platform::Motion::Reduced() || !platform::CanShow(*node())) return;
  node()->RotateZ(speed * platform::Time::deltaTime());
  platform::Motion::RequestAmbientFrame();
}
