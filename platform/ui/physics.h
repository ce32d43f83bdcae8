// Box colliders on world nodes, ray casts from the camera, and pointer events on colliders.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/scene.h"

namespace platform {

class Camera;

// An axis box in the node's local space (size in units, centred at center), turned and scaled with the
// node. Depth for ray casts is the node's world z.
class BoxCollider : public Component {
 public:
  Vec3 center;
  Vec3 size{1, 1, 0};
  // Among colliders at the same depth a higher priority is hit first (handles over their object).
  int tiePriority = 0;
  bool ContainsWorldPoint(Vec2 world) const;
  void DumpFields(FieldWriter& w) const override;
};

struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};
};

struct RaycastHit {
  BoxCollider* collider = nullptr;
  Node* node() const { return collider ? collider->node() : nullptr; }
  Vec3 point;
  float distance = 0;
};

class Physics {
 public:
  // The nearest collider on the ray (more negative z is nearer the camera); false when none is hit. At the
  // same depth the higher tiePriority wins, then the higher sorting order of a sprite on the node.
  static bool Raycast(const Ray& ray, RaycastHit& hit, uint32_t layerMask = 0xffffffffu);
  // Every hit, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, uint32_t layerMask = 0xffffffffu);
};

// The ray from a camera (the main camera when null) through a screen point (origin bottom-left).
Ray ScreenPointToRay(Vec2 screen, const Camera* camera = nullptr);

// Components on a collider's node that derive from this receive the pointer's press on the collider,
// every frame while it is held, and its release (wherever the pointer is then).
struct IColliderPointerHandler {
  virtual ~IColliderPointerHandler() = default;
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}
};

// Which collider a pointer press lands on: the nearest (Physics::Raycast) unless the game puts in a rule
// of its own (an empty function puts the nearest back).
using ColliderPicker = std::function<bool(const Ray& ray, RaycastHit& hit)>;
void SetPointerPicker(ColliderPicker picker);

// Internal: the collider pointer step of the frame.
void DeliverColliderPointerEvents();

}  // namespace platform
