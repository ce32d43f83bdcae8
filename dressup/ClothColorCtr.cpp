/*
 * Colours a worn garment through two child sprites, a mask in the palette colour and untinted line
 * art above it. Tint checks the request, stores the colour id in the worn record and calls Show,
 * which reads the id back, so the record decides what is drawn. WornClothLayer finds the
 * controller for a category.
 */
#include "dressup/ClothColorCtr.h"

#include <string>

#include "data/ConstNumber.h"
#include "data/DataManager.h"
#include "data/StyleBook.h"
#include "dressup/BodyItem.h"
#include "dressup/HtmlColor.h"
#include "shell/screen/AssetsManager.h"

using namespace platform;

namespace {
SpriteRenderer* RendererOfChild(Node* node, int index) {
  Node* child = node->GetChild(index);
  return child ? child->GetComponent<SpriteRenderer>() : nullptr;
}
}  // namespace

void ClothColorCtr::Awake() {
  Resolve();
}

void ClothColorCtr::Resolve() {
  // Children are taken by position, so "white" must be added before "line", as BuildLayer does.
  if (!white) white = RendererOfChild(node(), 0);
  if (!line) line = RendererOfChild(node(), 1);
  if (!bodyItem) bodyItem = node()->GetComponent<BodyItem>();
}

void ClothColorCtr::Clear() {
  if (white) white->sprite = nullptr;
  if (line) line->sprite = nullptr;
}

bool ClothColorCtr::Tint(std::int16_t c) {
  Resolve();
  if (!bodyItem || !white || !line) return false;
  BodyJsonObjectPtr record = bodyItem->myJsonObject;
  if (!record || !ClothTintCategory(record->BigEquipTypeID) || !StyleBook::Get().Tints(record->dressupID))
    return false;
  auto& colours = DataManager::Instance().ColorData();
  // The default id needs no palette row: Show answers it by clearing both overlays.
  if (c != ConstNumber::DefaultColor && !colours.TryGet(c)) return false;
  record->tintId = c;
  Show();
  return true;
}

void ClothColorCtr::Show() {
  Resolve();
  if (!bodyItem || !white || !line) return;
  BodyJsonObjectPtr record = bodyItem->myJsonObject;
  if (!record || record->tintId == ConstNumber::DefaultColor || !ClothTintCategory(record->BigEquipTypeID) ||
      !StyleBook::Get().Tints(record->dressupID)) {
    Clear();
    return;
  }
  auto* colour = DataManager::Instance().ColorData().TryGet(record->tintId);
  if (!colour || !*colour) {
    Clear();
    return;
  }
  AssetsManager& assets = AssetsManager::Instance();
  white->sprite = assets.GetBodyWhite(*record);
  line->sprite = assets.GetBodyLine(*record);
  // A record at order 300 gets its mask at 301 and its line art at 302.
  white->sortingOrder = record->layerIndex01 + 1;
  line->sortingOrder = record->layerIndex01 + 2;
  white->color = ParseHtmlColor("#" + (*colour)->colorLabel.value_or("")).value_or(Color{});
  line->color = {1, 1, 1, 1};
}

namespace dressup {

ClothColorCtr* WornClothLayer(Node* character, int category) {
  if (!character) return nullptr;
  for (auto& child : character->children()) {
    // A layer waiting for destruction is still listed here and must not hide its replacement.
    if (child->destroyPending()) continue;
    auto* item = child->GetComponent<BodyItem>();
    if (!item || !item->myJsonObject || int(item->myJsonObject->BigEquipTypeID) != category) continue;
    // A matching layer without this controller, such as one from FixedLayer, does not end the
    // search.
    if (auto* ctr = child->GetComponent<ClothColorCtr>()) return ctr;
  }
  return nullptr;
}

}  // namespace dressup
