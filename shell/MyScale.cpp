#include "shell/MyScale.h"

#include "shell/MyTouch.h"
#include "shell/SpriteAngleButton.h"

using namespace platform;

void MyScale::Awake() {
  TopTransform = FrameObjectOf(node());
}

void MyScale::OnMouseDown() {
  if (!TopTransform) TopTransform = FrameObjectOf(node());
  if (!TopTransform) return;
  lockPos = TopTransform->localPosition();
  held_ = true;
  if (MyTouch::_instance) MyTouch::_instance->MoveItem = false;
}

void MyScale::OnMouseDrag() {
  if (!held_ || !TopTransform || !MyTouch::_instance) return;
  TopTransform->localPosition(lockPos);
  MyTouch::_instance->Scale(TopTransform.get());
}

void MyScale::OnMouseUp() {
  LetGo();
}

void MyScale::OnDisable() {
  if (held_) LetGo();
}

void MyScale::OnDestroy() {
  if (held_) LetGo();
}

void MyScale::LetGo() {
  held_ = false;
  if (MyTouch::_instance) MyTouch::_instance->MoveItem = true;
}
