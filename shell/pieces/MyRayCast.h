// Tap selection: every frame the primary button goes down, a ray from the camera picks the object or
// corner button under the pointer. Choosing another object takes two taps: the first deselects the
// current one, the second selects the new one. Taps that land on ray-blocking UI never reach the room.
#pragma once
#include "platform/ui/physics.h"
#include "platform/core/scene.h"

class RoomItem;

class MyRayCast : public platform::Component {
 public:
  static MyRayCast* _instance;
  // The object tapped or created last.
  platform::Ref<RoomItem> beforeItem;
  // An object was placed since the last deselecting tap.
  bool PlayerManagerCtr = false;

  ~MyRayCast() override;
  void Awake() override;
  void Update() override;
  // Handles one tap at the pointer.
  void OnRay();
  // Remembers an object as if it had just been tapped (the sticker when a style shows it): the next tap
  // on it counts as a repeat.
  void Remember(RoomItem* item);
  // The node of the last remembered hit.
  platform::Node* beforeInfoNode() const { return beforeInfo.get(); }

  // The collider under a screen point: the corners of the frame on show before anything else (outside
  // the middle of their object), then the nearest; on a tie corner buttons, then the higher order.
  static bool Pick(platform::Vec2 screen, platform::RaycastHit& hit);
  static bool PickRay(const platform::Ray& ray, platform::RaycastHit& hit);

 private:
  platform::Ref<platform::Node> beforeInfo;
  void LetGoOfSticker();
  // A press on nothing, and where it went down: a tap there (not a drag) lets the sticker go.
  bool emptyPress_ = false;
  platform::Vec2 pressAt_;
  static constexpr float kTapSlop = 12;
};
