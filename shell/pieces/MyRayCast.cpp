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
  if (_instance == this) _instance = nullptr;
}

void MyRayCast::Awake() {
  _instance = this;
}

void MyRayCast::Update() {
  if (Input::GetMouseButtonDown(0)) OnRay();
}

bool MyRayCast::Pick(Vec2 screen, RaycastHit& hit) {
  // Physics breaks depth ties by collider priority (corner buttons) and then by the higher order.
  return Physics::Raycast(ScreenPointToRay(screen), hit);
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
  if (!Pick(Input::mousePosition(), hitInfo)) return;
  Node* hit = hitInfo.node();
  if (auto* corner = hit->GetComponent<SpriteAngleButton>()) {
    corner->ButtonAction.Invoke();
    return;
  }
  DataManager& data = DataManager::Instance();
  RoomItem* tapped = hit->GetComponent<RoomItem>();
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
