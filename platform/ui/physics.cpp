// Box colliders, ray casts from the camera and pointer events on colliders.
#include "platform/ui/physics.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/device/input.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace platform {

// The point is given the node's own world z before going into local space, where turning and
// scaling are already undone. Edges count as inside: centre 2 and width 4 cover 0 to 4.
bool BoxCollider::ContainsWorldPoint(Vec2 world) const {
  if (!node()) return false;
  Vec3 local = node()->InverseTransformPoint({world.x, world.y, node()->position().z});
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
  return std::abs(local.x - center.x) <= size.x * 0.5f && std::abs(local.y - center.y) <= size.y * 0.5f;
}

void BoxCollider::DumpFields(FieldWriter& w) const {
  w.Bool("enabled", enabled());
  w.Numbers("center", {center.x, center.y, center.z});
  w.Numbers("size", {size.x, size.y, size.z});
}

// Works for rays along z: x and y come from the origin, and of the direction only the sign of z
// matters. From z -10 a collider at z 5 lies at distance 15 when looking towards +z, and at -15,
// so skipped, when looking the other way.
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, uint32_t layerMask) {
  std::vector<RaycastHit> hits;
  Scene* scene = SceneManager::active();
  if (!scene) return hits;
  for (auto* c : scene->FindObjectsOfType<BoxCollider>()) {
    // The layer is a bit number, kept within 0 to 31 so that the shift stays defined; layer 3
    // needs mask bit 8.
    if (!c->enabled() || !((layerMask >> (c->node()->layer() & 31)) & 1u)) continue;
    Vec3 centre = c->node()->TransformPoint(c->center);
    float distance = (centre.z - ray.origin.z) * (ray.direction.z < 0 ? -1.0f : 1.0f);
    if (distance < 0) continue;
    if (!c->ContainsWorldPoint({ray.origin.x, ray.origin.y})) continue;
    hits.push_back({c, {ray.origin.x, ray.origin.y, centre.z}, distance});
  }
  // A node without a sprite sorts behind those with one when depth and priority are equal.
  auto order = [](const RaycastHit& h) {
    auto* r = h.node()->GetComponent<SpriteRenderer>();
    return r ? r->sortingOrder : INT_MIN;
  };
  // Being stable, the sort leaves full ties in the order the scene listed them.
  std::stable_sort(hits.begin(), hits.end(), [&](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.collider->tiePriority != b.collider->tiePriority) return a.collider->tiePriority > b.collider->tiePriority;
    return order(a) > order(b);
  });
  return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, uint32_t layerMask) {
  auto hits = RaycastAll(ray, layerMask);
  if (hits.empty()) return false;
  // On a miss the caller's hit stays as it was.
  hit = hits.front();
  return true;
}

Ray ScreenPointToRay(Vec2 screen, const Camera* camera) {
  if (!camera) camera = Camera::main();
  Vec3 origin = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {origin, {0, 0, 1}};
}

namespace {
// Kept from press to release, so drag and release go to the collider that was pressed, wherever
// the pointer has moved.
Ref<BoxCollider> g_pressed;
ColliderPicker g_picker;

// A handler may change the node or its components, so the list is taken before the first call, and
// node and component are checked again before each one.
template <class F>
void Send(Node* node, F f) {
  if (!node) return;
  Ref<Node> guard(node);
  auto comps = node->GetComponents<Component>();
  std::vector<Ref<Component>> refs(comps.begin(), comps.end());
  for (auto& r : refs) {
    Component* c = r.get();
    if (!c || !guard || !c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<IColliderPointerHandler*>(c)) f(*h);
  }
}
}  // namespace

void SetPointerPicker(ColliderPicker picker) {
  g_picker = std::move(picker);
}

void DeliverColliderPointerEvents() {
  if (Input::GetMouseButtonDown(0)) {
    // Clearing first means that a press on UI or on nothing brings no drag or release to an
    // earlier collider.
    g_pressed.reset();
    RaycastHit hit;
    // A press on ray-blocking UI belongs to the UI, not to the collider behind it.
    const Ray ray = ScreenPointToRay(Input::mousePosition());
    if (!EventSystem::IsPointerOverGameObject(0) && (g_picker ? g_picker(ray, hit) : Physics::Raycast(ray, hit))) {
      g_pressed = hit.collider;
      Send(hit.node(), [](IColliderPointerHandler& h) { h.OnMouseDown(); });
    }
  } else if (Input::GetMouseButton(0) && g_pressed) {
    // Drags start the frame after the press, as this branch is passed over in the press frame.
    Send(g_pressed->node(), [](IColliderPointerHandler& h) { h.OnMouseDrag(); });
  }
  // Tested separately from the press, so a click that begins and ends within one frame still
  // delivers down and then up.
  if (Input::GetMouseButtonUp(0)) {
    if (BoxCollider* c = g_pressed.get()) Send(c->node(), [](IColliderPointerHandler& h) { h.OnMouseUp(); });
    g_pressed.reset();
  }
}

}  // namespace platform
