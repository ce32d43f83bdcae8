// Base of the frame's drag handles (scale, turn): while one is held its object stays where it was and
// dragging does not move it; letting go (or the handle going away while held) gives dragging back.
#pragma once
#include "platform/ui/physics.h"
#include "platform/core/scene.h"

class FrameHandle : public platform::Component, public platform::IColliderPointerHandler {
 public:

  void Awake() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // One step of the handle's work on its object, every frame while it is held.
  virtual void Step(platform::Node& object) = 0;
  virtual void Grabbed(platform::Node&) {}
  platform::Ref<platform::Node> TopTransform;

 private:
  platform::Vec3 lockPos;
  bool held_ = false;
  void LetGo();
};
