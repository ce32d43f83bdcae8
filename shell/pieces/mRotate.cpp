#include "shell/pieces/mRotate.h"

#include "platform/core/routines.h"

void mRotate::Update() {
  node()->RotateZ(speed * platform::Time::deltaTime());
}
