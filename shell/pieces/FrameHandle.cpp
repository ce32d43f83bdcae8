/*
 * A press finds the object, reports the coming change, records the position and blocks MyTouch
 * dragging, then calls Grabbed. Each drag call puts the object back there before the derived Step
 * runs.
 */
#include "shell/pieces/FrameHandle.h"

#include "shell/Ports.h"
#include "shell/pieces/MyTouch.h"
#include "shell/pieces/SpriteAngleButton.h"

using namespace platform;

void FrameHandle::Awake() {
  TopTransform = FrameObjectOf(node());
}

void FrameHandle::OnMouseDown() {
  // The frame moves between objects: take the one wearing it now.
  TopTransform = FrameObjectOf(node());
  if (!TopTransform) return;
  shell::ports.roomChanging(TopTransform.get());
  lockPos = TopTransform->localPosition();
  held_ = true;
  if (MyTouch::_instance) MyTouch::_instance->MoveItem = false;
  Grabbed(*TopTransform);
}

void FrameHandle::OnMouseDrag() {
  if (!held_ || !TopTransform) return;
  TopTransform->localPosition(lockPos);
  Step(*TopTransform);
}

void FrameHandle::OnMouseUp() {
  LetGo();
}

void FrameHandle::OnDisable() {
  // Without this, a handle hidden while held could leave MoveItem false and dragging blocked.
  if (held_) LetGo();
}

void FrameHandle::OnDestroy() {
  if (held_) LetGo();
}

void FrameHandle::LetGo() {
  held_ = false;
  if (MyTouch::_instance) MyTouch::_instance->MoveItem = true;
}
