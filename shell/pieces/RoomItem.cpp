#include "shell/pieces/RoomItem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "data/DataManager.h"
#include "shell/pieces/FrameSticker.h"
#include "shell/pieces/MyRayCast.h"

using namespace platform;

void RoomItem::Awake() {
  FindParts();
}

// Also reached before the creation handler: an object placed into a hidden room is laid out at once,
// while its creation handler waits until the room is shown.
void RoomItem::FindParts() {
  if (parts_found_) return;
  parts_found_ = true;
  for (auto& c : node()->components())
    if (dynamic_cast<IFrameSticker*>(c.get())) sticker_ = true;
  Node* holders = node();
  if (sticker_) {
    holders = node()->childCount() > 0 ? node()->GetChild(0) : nullptr;
  } else {
    myImage = node()->GetComponent<SpriteRenderer>();
    boxCollider = node()->GetComponent<BoxCollider>();
  }
  if (holders && holders->childCount() >= 2) {
    showTransform = holders->GetChild(0);
    disableTransform = holders->GetChild(1);
  }
}

bool RoomItem::isSticker() const {
  const_cast<RoomItem*>(this)->FindParts();
  return sticker_;
}

BoxCollider* RoomItem::collider() const {
  const_cast<RoomItem*>(this)->FindParts();
  return boxCollider.get();
}

void RoomItem::Start() {
  if (selectsItselfOnStart) SelectAsCurrent();
}

void RoomItem::SelectAsCurrent() {
  DataManager& data = DataManager::Instance();
  if (Node* current = data.CurrentRaySelect.get(); current && current != node() && !current->destroyPending())
    if (auto* other = current->GetComponent<RoomItem>()) other->DisableLine();
  if (!GetShowState()) ShowLine();
  data.CurrentRaySelect = node();
  if (MyRayCast::_instance) MyRayCast::_instance->beforeItem = this;
}

void RoomItem::Update() {
  ClampScale();
  if (GetState()) KeepCornerSize();
}

void RoomItem::KeepCornerSize() {
  const float k = std::abs(node()->localScale().x);
  if (k <= 0) return;
  const float s = cornerScale / k;
  for (const Ref<Node>* corner : {&leftTopButton, &rightTopButton, &leftDownButton, &rightDownButton})
    if (Node* c = corner->get()) c->localScale({s, s, 1});
}

void RoomItem::ClampScale() {
  const float lo = isBody ? kBodyMinScale : kMinScale, hi = isBody ? kBodyMaxScale : kMaxScale;
  Vec3 s = node()->localScale();
  node()->localScale({std::clamp(s.x, lo, hi), std::clamp(s.y, lo, hi), s.z});
}

SpriteRenderer* RoomItem::MyImage() {
  FindParts();
  if (!myImage && !sticker_) myImage = node()->GetComponent<SpriteRenderer>();
  return myImage.get();
}

void RoomItem::MyImage(SpriteRenderer* renderer) {
  myImage = renderer;
}

void RoomItem::SetDepth(int order) {
  Vec3 p = node()->localPosition();
  node()->localPosition({p.x, p.y, DepthOf(order)});
}

int RoomItem::NextTopOrder() {
  int& top = DataManager::Instance().LayerMaxIndex;
  // Orders have no upper bound, but an int has: the last order is shared rather than wrapping to the back.
  if (top < INT_MAX) ++top;
  return top;
}

void RoomItem::AutoSetPosAndScale() {
  FindParts();
  float a = 0, b = 0;
  const float W = static_cast<float>(DataManager::wide), H = static_cast<float>(DataManager::height);
  if (isBody) {
    Vec2 xy = DataManager::Instance().GetLineXY(myRoomJsonObject ? myRoomJsonObject->ratio : 0);
    a = xy.x * W / 1080.0f;
    b = xy.y * H / 1920.0f;
  } else if (SpriteRenderer* image = MyImage(); image && image->sprite) {
    a = static_cast<float>(image->sprite->textureWidth());
    b = static_cast<float>(image->sprite->textureHeight());
  }
  LayFrame(a, b);
  Vec3 size{(a - 20) / 100, (b - 20) / 100, 0};
  if (BoxCollider* box = boxCollider.get()) {
    box->size = {std::max(0.0f, size.x), std::max(0.0f, size.y), 0};
    box->center = {};
  }
  if (isBody) {
    // The capture is screen-sized with its pivot at the bottom left: move the frame onto its middle.
    Vec3 centre{(W - a) / 200 + size.x / 2, (H - b) / 200 + size.y / 2, 0};
    if (showTransform) showTransform->localPosition(centre);
    if (BoxCollider* box = boxCollider.get()) box->center = centre;
  }
  if (SpriteRenderer* image = MyImage()) SetDepth(image->sortingOrder);
}

void RoomItem::LayFrame(float a, float b) {
  FindParts();
  auto place = [](const Ref<Node>& n, float x, float y) {
    if (n) n->localPosition({x, y, 0});
  };
  auto stretch = [](const Ref<Node>& n, float sx, float sy) {
    if (n) n->localScale({sx, sy, 1});
  };
  place(leftTopButton, -a / 200, b / 200);
  place(rightTopButton, a / 200, b / 200);
  place(leftDownButton, -a / 200, -b / 200);
  place(rightDownButton, a / 200, -b / 200);
  place(leftLine, -0.5f * a / 100, 0);
  stretch(leftLine, 1, b / kLineV);
  place(rightLine, 0.5f * a / 100, 0);
  stretch(rightLine, 1, b / kLineV);
  place(topLine, 0, 0.5f * b / 100);
  stretch(topLine, a / kLineH, 1);
  place(downLine, 0, -0.5f * b / 100);
  stretch(downLine, a / kLineH, 1);
}

void RoomItem::SaveDynamicData() {
  if (!myRoomJsonObject) return;
  Vec3 p = node()->localPosition();
  myRoomJsonObject->xPos = p.x;
  myRoomJsonObject->yPos = p.y;
  if (SpriteRenderer* image = MyImage()) {
    myRoomJsonObject->layerIndex = image->sortingOrder;
    myRoomJsonObject->FlipDir = image->flipX ? 1 : 0;
  }
  myRoomJsonObject->myScale = node()->localScale().x;
}

void RoomItem::ShowLine() {
  FindParts();
  if (drawTransform && showTransform) drawTransform->SetParent(showTransform.get());
  CanMove = true;
}

void RoomItem::DisableLine() {
  FindParts();
  if (drawTransform && disableTransform) drawTransform->SetParent(disableTransform.get());
  // The sticker has no picture and so no order of its own to go back to.
  if (SpriteRenderer* image = MyImage()) SetDepth(image->sortingOrder);
  CanMove = false;
}

bool RoomItem::GetState() const {
  const_cast<RoomItem*>(this)->FindParts();
  return drawTransform && drawTransform->parent() != disableTransform.get();
}

bool RoomItem::GetShowState() const {
  const_cast<RoomItem*>(this)->FindParts();
  return drawTransform && showTransform && drawTransform->parent() == showTransform.get();
}

bool RoomItem::ReverseShow(Ref<Node>& tempTransform) {
  FindParts();
  CanMove = !CanMove;
  const bool parked = drawTransform && drawTransform->parent() == disableTransform.get();
  if (drawTransform) drawTransform->SetParent(parked ? showTransform.get() : disableTransform.get());
  if (!parked) {
    tempTransform.reset();
    return false;
  }
  // In front of every object for picking, while it keeps its own draw order.
  if (MyImage()) SetDepth(DataManager::Instance().LayerMaxIndex);
  tempTransform = node();
  return true;
}

void RoomItem::SetBodyImage(std::shared_ptr<Sprite> sprite) {
  if (destroyPending() || node()->destroyPending()) return;
  if (SpriteRenderer* image = MyImage()) image->sprite = std::move(sprite);
}

void RoomItem::DumpFields(FieldWriter& w) const {
  w.Bool("selected", GetState());
  w.Bool("CanMove", CanMove);
  w.Bool("isBody", isBody);
  if (myRoomJsonObject) {
    w.Number("dressupId", myRoomJsonObject->dressupId);
    w.Number("categoryId", static_cast<int>(myRoomJsonObject->categoryId));
  }
}
