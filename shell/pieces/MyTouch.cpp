#include "shell/pieces/MyTouch.h"

#include "data/DataManager.h"
#include "platform/device/input.h"
#include "platform/ui/physics.h"
#include "platform/ui/ui.h"
#include "shell/Ports.h"
#include "shell/pieces/RoomItem.h"

using namespace platform;

MyTouch* MyTouch::_instance = nullptr;

MyTouch::~MyTouch() {
  if (_instance == this) _instance = nullptr;
}

void MyTouch::Awake() {
  _instance = this;
  Input::simulateMouseWithTouches = true;
}

namespace {
// The selected object when it can be worked on now: alive and on the screen that is shown.
RoomItem* Selected() {
  Node* n = DataManager::Instance().CurrentRaySelect.get();
  if (!n || n->destroyPending() || !n->activeInHierarchy()) return nullptr;
  return n->GetComponent<RoomItem>();
}
}  // namespace

void MyTouch::LateUpdate() {
  Drag();
  Wheel();
}

void MyTouch::Drag() {
  if (Input::touchCount() < 1 || !MoveItem) return;
  // The cheap questions first: a finger scrolling a grid with nothing picked never pays for a UI hit test.
  RoomItem* item = Selected();
  if (!item || !item->CanMove) return;
  Vec2 d = Input::GetTouch(0).deltaPosition;
  if (d.x == 0 && d.y == 0) return;
  if (EventSystem::IsPointerOverGameObject(Input::GetTouch(0).fingerId)) return;
  Node* n = item->node();
  shell::ports.roomChanging(n);
  // Along the screen: room objects are never turned, and a turned sticker follows the finger.
  n->localPosition(n->localPosition() + Vec3{d.x * MoveSpeed, d.y * MoveSpeed, 0});
  item->KeepOnScreen();
}

void MyTouch::Nudge(float dx, float dy) {
  RoomItem* item = Selected();
  if (!item || !item->GetState()) return;
  Node* n = item->node();
  shell::ports.roomChanging(n);
  n->localPosition(n->localPosition() + Vec3{dx, dy, 0});
  item->KeepOnScreen();
}

void MyTouch::Wheel() {
  Vec2 wheel = Input::mouseScrollDelta();
  if (wheel.y == 0) return;
  RoomItem* item = Selected();
  if (!item || !item->GetState() || EventSystem::IsPointerOverGameObject(0)) return;
  // Only over the object itself (its picture or its frame).
  bool over = false;
  for (auto& hit : Physics::RaycastAll(ScreenPointToRay(Input::mousePosition())))
    if (hit.node() == item->node() || hit.node()->IsChildOf(item->node())) over = true;
  if (!over) return;
  Node* n = item->node();
  shell::ports.roomChanging(n);
  Vec3 s = n->localScale();
  const float step = wheel.y * kWheelScale;
  n->localScale({s.x + step, s.y + step, s.z + step});
  item->ClampScale();
}

void MyTouch::Scale(Node* trans) {
  if (!trans || Input::touchCount() < 1 || MoveItem) return;
  const float step = Input::GetTouch(0).deltaPosition.x * scaleSpeed;
  Vec3 s = trans->localScale();
  trans->localScale({s.x + step, s.y + step, s.z + step});
}
