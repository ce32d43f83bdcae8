/*
 * Tints one layer of the character in answer to BodyColorEvent. Awake finds the renderers and
 * subscribes, ChangeColor filters each request by clone flag and category before it sets the
 * overlays, and OnDestroy ends the subscription.
 */
#include "dressup/BodyColorCtr.h"

#include <string>

#include "data/ConstNumber.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "shell/screen/AssetsManager.h"
#include "dressup/BodyItem.h"
#include "dressup/HtmlColor.h"

using namespace platform;

namespace {
SpriteRenderer* RendererOfChild(Node* node, int index) {
  Node* child = node->GetChild(index);
  return child ? child->GetComponent<SpriteRenderer>() : nullptr;
}
}  // namespace

void BodyColorCtr::Awake() {
  // Read here once, so isClone has to be set before Awake; a clone does not hear the event.
  if (!isClone) {
    EventManager::Instance().BodyColorEvent.Subscribe(this, &BodyColorCtr::ChangeColor);
    subscribed_ = true;
  }
  mySprite = node()->GetComponent<SpriteRenderer>();
  // Child 1 is the outline and child 0 the mask, so the order of the children in the scene
  // matters.
  line = RendererOfChild(node(), 1);
  white = RendererOfChild(node(), 0);
  bodyItem = node()->GetComponent<BodyItem>();
}

void BodyColorCtr::OnDestroy() {
  // Tests the remembered subscription, not isClone, which is public and may have changed since
  // Awake.
  if (subscribed_) EventManager::Instance().BodyColorEvent.Unsubscribe(this, &BodyColorCtr::ChangeColor);
  subscribed_ = false;
  bodyItem.reset();
}

void BodyColorCtr::ChangeColor(BigEquipTypeID t, std::int16_t c, bool clone) {
  if (clone != isClone || !bodyItem) return;
  BodyJsonObjectPtr record = bodyItem->myJsonObject;
  if (!record || t != record->BigEquipTypeID) return;
  const bool coat = t == BigEquipTypeID::外套;

  if (!coat && c == ConstNumber::DefaultColor) {
    line->sprite = nullptr;
    white->sprite = nullptr;
    record->colorId = ConstNumber::DefaultColor;
    return;
  }

  AssetsManager& assets = AssetsManager::Instance();
  line->sprite = assets.GetBodyLine(*record);
  white->sprite = assets.GetBodyWhite(*record);
  // With a layerIndex01 of 40 the mask gets 41 and the outline 42, which keeps the outline on top.
  white->sortingOrder = record->layerIndex01 + 1;
  line->sortingOrder = record->layerIndex01 + 2;
  if (coat) {
    if (record->layerIndex02 != 0) {
      white->sortingOrder = record->layerIndex02 + 1;
      line->sortingOrder = record->layerIndex02 + 2;
    } else {
      white->sortingOrder = 500;
      line->sortingOrder = 501;
    }
    // The coat keeps the tint it had before: no-tint does not strip a coat's overlays.
    if (c == ConstNumber::DefaultColor) return;
  }
  if (coat && c == ConstNumber::ClearHand) {
    // The layer switches to the see-through record while the local record still points to the coat
    // taken off. The colour lookup below still runs, so changeColor takes the colour of the
    // ClearHand row.
    BodyJsonObjectPtr seeThrough = DataManager::Instance().BodyJson()[ConstNumber::transparencyID];
    bodyItem->myJsonObject = seeThrough;
    mySprite->sprite = assets.GetBodySprite(*seeThrough);
    line->sprite = nullptr;
    white->sprite = nullptr;
  }
  const std::shared_ptr<ColorJsonObject>& colour = DataManager::Instance().ColorData()[c];
  // A label that cannot be parsed falls back to Color{}.
  changeColor = ParseHtmlColor("#" + colour->colorLabel.value_or("")).value_or(Color{});
  white->color = changeColor;
  if (!coat) record->colorId = c;
}
