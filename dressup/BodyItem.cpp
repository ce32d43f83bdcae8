/*
 * Ties a layer's sprite renderer to the record it shows. The renderer is looked up once and
 * cached, and the setters go through it. Set myJsonObject before calling ChangeMyImageSprite,
 * which reads the sorting order from it; without a record the order is 0.
 */
#include "dressup/BodyItem.h"

using namespace platform;

SpriteRenderer* BodyItem::Image() {
  if (!image) image = node()->GetComponent<SpriteRenderer>();
  return image.get();
}

void BodyItem::Image(SpriteRenderer* renderer) {
  image = renderer;
}

void BodyItem::ChangeMyImageSprite(std::shared_ptr<Sprite> sprite) {
  SpriteRenderer* r = Image();
  if (!r) throw MissingObjectError("a body layer without a sprite renderer");
  r->sprite = std::move(sprite);
  r->sortingOrder = myJsonObject ? myJsonObject->layerIndex01 : 0;
}

void BodyItem::SetColor(Color color) {
  if (SpriteRenderer* r = Image()) r->color = color;
}

void BodyItem::DumpFields(FieldWriter& w) const {
  if (!myJsonObject) {
    w.Null("dressupID");
    return;
  }
  w.Number("dressupID", myJsonObject->dressupID);
  w.Number("SmallEquipType", myJsonObject->SmallEquipType);
  w.Number("colorId", myJsonObject->colorId);
}
