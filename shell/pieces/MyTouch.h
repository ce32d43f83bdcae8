// One-finger manipulation after every per-frame handler: a drag anywhere outside UI moves the selected
// object; while a scale handle is held the drag scales it instead. The wheel over the selected object
// scales it too.
#pragma once
#include <functional>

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
  // Told before a drag, a nudge or the wheel changes an object (the room keeps an undo step).
  static inline std::function<void(platform::Node* object)> moving;

 private:
  float MoveSpeed = 0.005f;
  float scaleSpeed = 0.002f;
  void Drag();
  void Wheel();
};
