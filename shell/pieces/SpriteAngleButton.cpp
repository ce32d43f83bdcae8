/*
 * Carries out a frame corner's tap on the object that wears the frame at that moment. Each action
 * first calls FindTop, which climbs from the button to the object, then treats the sticker and
 * room objects differently, and calls shell::ports.roomChanging before it alters a room object.
 */
#include "shell/pieces/SpriteAngleButton.h"

#include "shell/Ports.h"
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
  // From a corner of the sticker, four steps would end at the first child of the sticker's node,
  // one level short, which is why the loop above looks for the sticker first.
  for (int i = 0; i < 4 && n; ++i) n = n->parent();
  return n;
}

void SpriteAngleButton::Awake() {
  FindTop();
}

// The frame moves from object to object: its object is whoever wears it now.
void SpriteAngleButton::FindTop() {
  Node* top = FrameObjectOf(node());
  // The kept pair is reused only while the object is the same and its sprite still exists.
  if (top == topTransform.get() && (TopSprite || !top)) return;
  topTransform = top;
  TopSprite = top && !StickerOn(top) ? top->GetComponent<SpriteRenderer>() : nullptr;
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
  shell::ports.roomChanging(top);
  // The frame outlives the object it was on.
  RoomItem::LetGoOfFrame(top);
  Destroy(top);
}

void SpriteAngleButton::OnClickReverseXButton() {
  FindTop();
  Node* top = topTransform.get();
  if (!top) return;
  shell::ports.roomChanging(top);
  if (auto* item = top->GetComponent<RoomItem>())
    item->Mirror();
  else if (SpriteRenderer* image = TopSprite.get())
    image->flipX = !image->flipX;
}

void SpriteAngleButton::OnClickLayerTopButton() {
  FindTop();
  SpriteRenderer* image = TopSprite.get();
  Node* top = topTransform.get();
  // The sticker has no picture to reorder.
  if (!image || !top) return;
  shell::ports.roomChanging(top);
  if (auto* item = top->GetComponent<RoomItem>()) {
    item->BringToTop();
  } else {
    // An order of 25 goes with a depth of -1.025, just nearer than order 24 at -1.024.
    image->sortingOrder = RoomItem::NextTopOrder();
    top->localPosition({top->localPosition().x, top->localPosition().y, RoomItem::DepthOf(image->sortingOrder)});
  }
  if (lineSpriteArr) lineSpriteArr->ApplyOrders();
}
