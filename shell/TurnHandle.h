// A turn handle on a frame corner (the sticker's): while it is held, the object turns about its centre
// with the pointer.
#pragma once
#include "platform/physics.h"
#include "platform/scene.h"

class TurnHandle : public platform::Component, public platform::IColliderPointerHandler {
 public:
  void Awake() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::Node> TopTransform;
  platform::Vec3 lockPos;
  float lastAngle_ = 0;
  bool held_ = false;
  // Angle of the pointer about the object's centre on the screen, in degrees.
  float PointerAngle() const;
  void LetGo();
};
