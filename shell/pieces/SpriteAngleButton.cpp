#include "shell/pieces/SpriteAngleButton.h"

#include "shell/pieces/FrameSticker.h"
#include "shell/pieces/GetLineArr.h"
#include "shell/pieces/RoomItem.h"

using namespace platform;

IFrameSticker* StickerOn(const Node* node) {
  if (!node) return nullptr;
  for (auto& c : node->components())
    if (auto* s = dynamic_cast<IFrameSticker*>(c.get())) return s;
  return nullptr;
}

Node* FrameObjectOf(Node* part) {
  for (Node* n = part; n; n = n->parent())
    if (StickerOn(n)) return n;
  // button -> group -> frame -> show holder -> object
  Node* n = part;
  for (int i = 0; i < 4 && n; ++i) n = n->parent();
  return n;
}

void SpriteAngleButton::Awake() {
  FindTop();
}

// Also reached before the creation handler: a new object is brought to the top while its room may be
// hidden, when creation handlers wait.
void SpriteAngleButton::FindTop() {
  if (topTransform) return;
  topTransform = FrameObjectOf(node());
  if (Node* top = topTransform.get(); top && !StickerOn(top)) TopSprite = top->GetComponent<SpriteRenderer>();
}

void SpriteAngleButton::Start() {
  if (lineSpriteArr) lineSpriteArr->ApplyOrders();
}

void SpriteAngleButton::OnClickDeleButtonDo() {
  FindTop();
  Node* top = topTransform.get();
  if (!top) return;
  if (IFrameSticker* sticker = StickerOn(top)) {
    sticker->SetEnable(false);
    return;
  }
  Destroy(top);
}

void SpriteAngleButton::OnClickReverseXButton() {
  FindTop();
  if (SpriteRenderer* image = TopSprite.get()) image->flipX = !image->flipX;
}

void SpriteAngleButton::OnClickLayerTopButton() {
  FindTop();
  SpriteRenderer* image = TopSprite.get();
  Node* top = topTransform.get();
  // The sticker has no picture to reorder.
  if (!image || !top) return;
  image->sortingOrder = RoomItem::NextTopOrder();
  if (auto* item = top->GetComponent<RoomItem>())
    item->SetDepth(image->sortingOrder);
  else
    top->localPosition({top->localPosition().x, top->localPosition().y, RoomItem::DepthOf(image->sortingOrder)});
  if (lineSpriteArr) lineSpriteArr->ApplyOrders();
}
