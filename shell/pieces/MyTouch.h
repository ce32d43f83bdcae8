// One-finger manipulation after every per-frame handler: a drag anywhere outside UI moves the selected
// object; while a scale handle is held the drag scales it instead. The wheel over the selected object
// scales it too.
#pragma once
#include "platform/core/scene.h"

class MyTouch : public platform::Component {
 public:
  static MyTouch* _instance;
  // Dragging moves the selected object; false while a scale handle is held.
  bool MoveItem = true;

  ~MyTouch() override;
  void Awake() override;
  void LateUpdate() override;
  // One scale step of trans from touch 0's horizontal movement.
  void Scale(platform::Node* trans);

  float moveSpeed() const { return MoveSpeed; }
  float scaleStep() const { return scaleSpeed; }
  // Scale added per wheel notch (as 25 pixels of handle drag).
  static constexpr float kWheelScale = 0.05f;
  // Moves the selected object by (dx, dy) units (the arrow keys), keeping a grip of it on the screen.
  void Nudge(float dx, float dy);


 private:
  float MoveSpeed = 0.005f;
  float scaleSpeed = 0.002f;
  void Drag();
  void Wheel();
};
