// The scale handle on a frame corner: while it is held, the object stays where it was and a horizontal
// drag grows (right) or shrinks (left) it.
#pragma once
#include "platform/physics.h"
#include "platform/scene.h"

class MyScale : public platform::Component, public platform::IColliderPointerHandler {
 public:
  void Awake() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  // A handle that goes away or is parked while held lets go, so dragging moves objects again.
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool held_ = false;
  void LetGo();
  platform::Ref<platform::Node> TopTransform;
  platform::Vec3 lockPos;
};
