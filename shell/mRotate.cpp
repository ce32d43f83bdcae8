/*
 * Scales the speed by the frame's duration, so turning ignores frame rate.
 */
#include "shell/mRotate.h"

#include "platform/routines.h"

void mRotate::Update() {
  node()->RotateZ(speed * platform::Time::deltaTime());
}
