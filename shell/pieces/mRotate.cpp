#include "shell/pieces/mRotate.h"

#include "platform/core/routines.h"
#include "platform/ui/motion.h"

// An endless decorative turn: at the ambient rate, and standing still while motion is reduced.
void mRotate::Update() {
  if (speed == 0 || platform::Motion::Reduced()) return;
  node()->RotateZ(speed * platform::Time::deltaTime());
  platform::Motion::RequestAmbientFrame();
}
