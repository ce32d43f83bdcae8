#include "shell/pieces/MyRayCast.h"

#include "data/DataManager.h"
#include "platform/device/input.h"
#include "platform/ui/ui.h"
#include "shell/pieces/FrameSticker.h"
#include "shell/pieces/RoomItem.h"
#include "shell/pieces/SpriteAngleButton.h"

using namespace platform;

MyRayCast* MyRayCast::_instance = nullptr;

MyRayCast::~MyRayCast() {
  if (_instance != this) return;
  _instance = nullptr;
  SetPointerPicker(nullptr);
}

void MyRayCast::Awake() {
  _instance = this;
  // Presses on handles follow the same rule as taps.
  SetPointerPicker([](const Ray& ray, RaycastHit& hit) { return PickRay(ray, hit); });
}

void MyRayCast::Update() {
  if (Input::GetMouseButtonDown(0)) {
    emptyPress_ = false;
    OnRay();
  }
  if (emptyPress_ && Input::GetMouseButtonUp(0)) {
    emptyPress_ = false;
    const Vec2 up = Input::mousePosition();
    const float dx = up.x - pressAt_.x, dy = up.y - pressAt_.y;
    if (dx * dx + dy * dy <= kTapSlop * kTapSlop) LetGoOfSticker();
  }
}

bool MyRayCast::Pick(Vec2 screen, RaycastHit& hit) {
  return PickRay(ScreenPointToRay(screen), hit);
}

bool MyRayCast::PickRay(const Ray& ray, RaycastHit& hit) {
  // Nearest first; physics breaks depth ties by collider priority (corner buttons), then by the higher order.
  const std::vector<RaycastHit> hits = Physics::RaycastAll(ray);
  // The corners on show belong to the picked object and come first, above every object, even one drawn
  // nearer over them; but never in the middle of their own object, which a tap there always means.
  for (const RaycastHit& h : hits) {
    if (!h.node()->GetComponent<SpriteAngleButton>()) continue;
    Node* owner = FrameObjectOf(h.node());
    RoomItem* item = owner ? owner->GetComponent<RoomItem>() : nullptr;
    if (item && item->InCentreArea(h.point)) continue;
    hit = h;
    return true;
  }
  for (const RaycastHit& h : hits)
    if (!h.node()->GetComponent<SpriteAngleButton>()) {
      hit = h;
      return true;
    }
  return false;
}

void MyRayCast::LetGoOfSticker() {
  // A tap beside the sticker lets it go (a tap on empty room keeps a room object picked).
  DataManager& data = DataManager::Instance();
  Node* n = data.CurrentRaySelect.get();
  RoomItem* item = n && !n->destroyPending() ? n->GetComponent<RoomItem>() : nullptr;
  if (!item || !item->isSticker() || !n->activeInHierarchy()) return;
  for (auto& c : n->components())
    if (auto* sticker = dynamic_cast<IFrameSticker*>(c.get())) sticker->EndTyping();
  item->DisableLine();
  data.CurrentRaySelect.reset();
  PlayerManagerCtr = false;
}

void MyRayCast::Remember(RoomItem* item) {
  beforeItem = item;
  beforeInfo = item ? item->node() : nullptr;
  PlayerManagerCtr = false;
}

void MyRayCast::OnRay() {
  // A tap on a panel or a grid cell is the panel's: the room under it must not (de)select or delete.
  if (EventSystem::IsPointerOverGameObject(0)) return;
  RaycastHit hitInfo;
  if (!Pick(Input::mousePosition(), hitInfo)) {
    // A tap beside the sticker lets it go once the finger comes up without a drag.
    emptyPress_ = true;
    pressAt_ = Input::mousePosition();
    return;
  }
  Node* hit = hitInfo.node();
  if (auto* corner = hit->GetComponent<SpriteAngleButton>()) {
    corner->ButtonAction.Invoke();
    return;
  }
  DataManager& data = DataManager::Instance();
  RoomItem* tapped = hit->GetComponent<RoomItem>();
  // The last tap was on the other screen (the room before the dress-up, or back): what is picked here
  // counts as tapped last, so the selected sticker types at the first tap, as it did before the visit.
  if (IsLive(beforeItem) && !beforeItem->node()->activeInHierarchy()) {
    if (tapped && tapped->GetState())
      Remember(tapped);
    else
      beforeItem.reset();
  }
  if (IsLive(beforeItem)) {
    if (hit != beforeInfo.get() || PlayerManagerCtr) {
      beforeItem->DisableLine();
      data.CurrentRaySelect.reset();
      PlayerManagerCtr = false;
    } else {
      if (tapped && !tapped->GetState()) {
        Ref<Node> shown;
        tapped->ReverseShow(shown);
        data.CurrentRaySelect = tapped->GetShowState() ? Ref<Node>(tapped->node()) : Ref<Node>();
      } else if (tapped && tapped->isSticker()) {
        // A tap on the selected sticker opens its text for typing.
        for (auto& c : hit->components())
          if (auto* sticker = dynamic_cast<IFrameSticker*>(c.get())) sticker->OnSelectedTap();
      }
      return;
    }
  } else if (tapped) {
    tapped->ShowLine();
    data.CurrentRaySelect = hit;
  }
  if (tapped) beforeItem = tapped;
  beforeInfo = hit;
}
