#include "shell/pieces/RoomItem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "data/DataManager.h"
#include "shell/pieces/FrameSticker.h"
#include "shell/pieces/GetLineArr.h"
#include "shell/pieces/MyRayCast.h"
#include "shell/pieces/SelectionFrame.h"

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
  if (WearsFrame()) KeepCornerSize();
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
  node()->localScale({std::clamp(s.x, lo, hi), std::clamp(s.y, lo, hi), std::clamp(s.z, lo, hi)});
}

SpriteRenderer* RoomItem::MyImage() {
  FindParts();
  if (!myImage && !sticker_) myImage = node()->GetComponent<SpriteRenderer>();
  return myImage.get();
}

void RoomItem::MyImage(SpriteRenderer* renderer) {
  myImage = renderer;
}

void RoomItem::SetPickDepth() {
  // In front of every object for picking, the top one included (which has the top order's depth), while
  // it keeps its own draw order.
  const float top = DepthOf(DataManager::Instance().LayerMaxIndex);
  Vec3 p = node()->localPosition();
  // Half an order's step nearer (more for orders so large that a float step is coarser).
  node()->localPosition({p.x, p.y, top - std::max(0.0005f, std::abs(top) * 1e-6f)});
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

namespace {

// The visible part of a character picture: the box around its pixels that are not (nearly) clear, in
// pixels from the picture's bottom-left corner. False when the picture has no clear pixels to go by (a
// card without alpha) or nothing visible at all.
bool VisibleBox(const Sprite& sprite, float& left, float& bottom, float& right, float& top) {
  const auto& texture = sprite.texture();
  if (!texture || texture->kind() != Texture::Kind::Pixels) return false;
  const Picture picture = texture->ReadPixels();
  if (picture.empty() || !picture.hasAlpha()) return false;
  const Rect r = sprite.rect();
  const int w = std::min(picture.width(), int(r.width)), h = std::min(picture.height(), int(r.height));
  const uint8_t* px = picture.data();
  int x0 = w, x1 = -1, y0 = h, y1 = -1;  // y from the top row, as the picture stores it
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = px + size_t(y) * size_t(picture.width()) * 4;
    for (int x = 0; x < w; ++x)
      if (row[x * 4 + 3] > 12) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  }
  if (x1 < 0) return false;
  left = float(x0);
  right = float(x1 + 1);
  top = float(h - y0);
  bottom = float(h - 1 - y1);
  return true;
}

}  // namespace

void RoomItem::AutoSetPosAndScale() {
  FindParts();
  float a = 0, b = 0;
  const float W = static_cast<float>(DataManager::wide), H = static_cast<float>(DataManager::height);
  // For a character: the middle of her frame from the picture's corner, in units.
  Vec3 centre{(W - 20) / 200, (H - 20) / 200, 0};
  bool fitted = false;
  if (isBody) {
    SpriteRenderer* image = MyImage();
    float l, bt, r, t;
    if (image && image->sprite && VisibleBox(*image->sprite, l, bt, r, t)) {
      // Fitted to what she shows: her hair is inside, and taps beside her reach what stands behind.
      a = r - l + 20;
      b = t - bt + 20;
      centre = {(l + r) / 200, (bt + t) / 200, 0};
      fitted = true;
    } else {
      Vec2 xy = DataManager::Instance().GetLineXY(myRoomJsonObject ? myRoomJsonObject->ratio : 0);
      a = xy.x * W / 1080.0f;
      b = xy.y * H / 1920.0f;
    }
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
    if (!fitted) centre = {(W - a) / 200 + size.x / 2, (H - b) / 200 + size.y / 2, 0};
    // Mirrored, the picture lies left of its pivot, and so does her middle.
    if (SpriteRenderer* image = MyImage(); image && image->flipX) centre.x = -centre.x;
    if (showTransform) showTransform->localPosition(centre);
    if (BoxCollider* box = boxCollider.get()) box->center = centre;
  }
  if (SpriteRenderer* image = MyImage()) SetDepth(image->sortingOrder);
}

Vec3 RoomItem::frameCentre() const {
  const_cast<RoomItem*>(this)->FindParts();
  return showTransform ? showTransform->localPosition() : Vec3{};
}

bool RoomItem::InCentreArea(Vec3 world) const {
  Vec3 local = node()->InverseTransformPoint({world.x, world.y, node()->position().z});
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
  const Vec3 c = frameCentre();
  const float halfW = frameA_ / 200, halfH = frameB_ / 200;
  // A corner's half side in the object's own units (corners keep their size on the screen).
  const float k = std::abs(node()->lossyScale().x);
  const float corner = (rig ? rig->cornerHalf : 0.4f) / (k > 0 ? k : 1);
  const float bx = std::min(corner, frameA_ / 400), by = std::min(corner, frameB_ / 400);
  return std::abs(local.x - c.x) < halfW - bx && std::abs(local.y - c.y) < halfH - by;
}

void RoomItem::BringToTop() {
  SpriteRenderer* image = MyImage();
  // The sticker has no picture to reorder.
  if (!image) return;
  image->sortingOrder = NextTopOrder();
  SetDepth(image->sortingOrder);
  if (WearsFrame() && rig && rig->lines) rig->lines->ApplyOrders();
}

void RoomItem::Mirror() {
  SpriteRenderer* image = MyImage();
  if (!image) return;
  // The picture flips about its pivot: move the node so that it turns about her frame's middle instead
  // (an object's pivot is its middle already, so it stays put).
  const float c = isBody ? frameCentre().x : 0;
  image->flipX = !image->flipX;
  if (isBody) {
    Vec3 p = node()->localPosition();
    node()->localPosition({p.x + 2 * c * node()->localScale().x, p.y, p.z});
    AutoSetPosAndScale();
  }
}

void RoomItem::KeepOnScreen() {
  Camera* camera = Camera::main();
  if (!camera || frameA_ <= 0 || frameB_ <= 0) return;
  const Vec3 lo = camera->ScreenToWorldPoint({0, 0, 0});
  const Vec3 hi = camera->ScreenToWorldPoint({float(ScreenWidth()), float(ScreenHeight()), 0});
  const Vec3 s = node()->lossyScale();
  const Vec3 centre = node()->TransformPoint(frameCentre());
  const float hw = frameA_ / 200 * std::abs(s.x), hh = frameB_ / 200 * std::abs(s.y);
  const float gx = whole_ ? std::min(2 * hw, hi.x - lo.x) : std::min(kGrip, 2 * hw);
  const float gy = whole_ ? std::min(2 * hh, hi.y - lo.y) : std::min(kGrip, 2 * hh);
  float dx = 0, dy = 0;
  if (centre.x + hw < lo.x + gx) dx = lo.x + gx - (centre.x + hw);
  if (centre.x - hw > hi.x - gx) dx = hi.x - gx - (centre.x - hw);
  if (centre.y + hh < lo.y + gy) dy = lo.y + gy - (centre.y + hh);
  if (centre.y - hh > hi.y - gy) dy = hi.y - gy - (centre.y - hh);
  if (dx == 0 && dy == 0) return;
  // The room's parents are neither scaled nor turned: a world shift is a local one.
  const Vec3 p = node()->localPosition();
  node()->localPosition({p.x + dx, p.y + dy, p.z});
}

bool RoomItem::WearsFrame() const {
  const_cast<RoomItem*>(this)->FindParts();
  return drawTransform && showTransform && drawTransform->parent() == showTransform.get();
}

void RoomItem::Wear() {
  FindParts();
  FrameRig* r = rig.get();
  if (!r || !showTransform) return;
  if (RoomItem* other = r->wearer.get(); other && other != this) other->DisableLine();
  r->node()->SetParent(showTransform.get());
  r->node()->localPosition({});
  r->wearer = this;
  LayFrame(frameA_, frameB_);
  KeepCornerSize();
  if (r->lines) r->lines->ApplyOrders();
}

void RoomItem::KeepWholeOnScreen() {
  whole_ = true;
  KeepOnScreen();
  whole_ = false;
}

void RoomItem::Park() {
  FrameRig* r = rig.get();
  if (!r || !WearsFrame()) return;
  Node* parking = r->parking ? r->parking.get() : disableTransform.get();
  if (parking) r->node()->SetParent(parking);
  r->wearer.reset();
}

void RoomItem::LetGoOfFrame(Node* object) {
  if (!object) return;
  for (RoomItem* item : object->GetComponentsInChildren<RoomItem>(true)) item->Park();
}

void RoomItem::LayFrame(float a, float b) {
  FindParts();
  frameA_ = a;
  frameB_ = b;
  // The shared frame is laid out for the object that wears it.
  if (!WearsFrame()) return;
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
  Wear();
  CanMove = true;
}

void RoomItem::DisableLine() {
  Park();
  // The sticker has no picture and so no order of its own to go back to.
  if (SpriteRenderer* image = MyImage()) SetDepth(image->sortingOrder);
  CanMove = false;
}

bool RoomItem::GetState() const {
  return WearsFrame();
}

bool RoomItem::GetShowState() const {
  return WearsFrame();
}

bool RoomItem::ReverseShow(Ref<Node>& tempTransform) {
  FindParts();
  CanMove = !CanMove;
  if (WearsFrame() || !rig) {
    Park();
    tempTransform.reset();
    return false;
  }
  Wear();
  if (MyImage()) SetPickDepth();
  tempTransform = node();
  return true;
}

void RoomItem::SetBodyImage(std::shared_ptr<Sprite> sprite) {
  if (destroyPending() || node()->destroyPending()) return;
  SpriteRenderer* image = MyImage();
  if (!image) return;
  image->sprite = std::move(sprite);
  // Her frame and hit area follow the picture she shows; with a picture she can be picked again.
  if (isBody) {
    AutoSetPosAndScale();
    if (BoxCollider* box = collider(); box && image->sprite) box->enabled(true);
  }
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
