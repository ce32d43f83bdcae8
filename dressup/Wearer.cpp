/*
 * Dresses a node from one record. The sprite is looked up by dressupID first; a background then
 * goes to BGCtr and touches no layer. For other records, the first child whose record has the same
 * SmallEquipType is overwritten in place, and only when none matches is a new layer instantiated.
 * Both ways finish by refreshing ClothColorCtr and the palette's ring.
 */
#include "dressup/Wearer.h"

#include <string>

#include "data/Enums.h"
#include "shell/screen/AssetsManager.h"
#include "shell/screen/BGCtr.h"
#include "dressup/BodyColorCtr.h"
#include "dressup/BodyItem.h"
#include "dressup/ClothColorCtr.h"
#include "dressup/MyColor.h"
#include "platform/io/log.h"
#include "platform/render/render.h"
#include "shell/screen/PlayerManager.h"

using namespace platform;

namespace dressup {

namespace {
// The palette's ring follows what she wears.
void RingPalette(Node* target) {
  // A target other than the player's own node, such as a preview, leaves the ring alone.
  PlayerManager* player = PlayerManager::Instance;
  if (MyColor::_instance && player && player->PlayerTransform.get() == target) MyColor::_instance->RingTarget();
}
}  // namespace

void WearItem(const BodyJsonObjectPtr& J, Node* T, bool isClone) {
  if (!J || !T) return;
  AssetsManager& assets = AssetsManager::Instance();
  std::shared_ptr<Sprite> S =
      assets.GetImage(std::string(AssetsManager::kDressupPath) + std::to_string(J->dressupID) + "img");

  if (J->BigEquipTypeID == BigEquipTypeID::背景) {
    if (BGCtr::_instance) BGCtr::_instance->ChangeBodyBG(S, J);
    return;
  }

  const int childCount = T->childCount();
  for (int i = 0; i < childCount; ++i) {
    Node* child = T->GetChild(i);
    BodyItem* item = child->GetComponent<BodyItem>();
    if (!item || !item->myJsonObject || item->myJsonObject->SmallEquipType != J->SmallEquipType) continue;
    item->ChangeMyImageSprite(S);
    item->myJsonObject = J;
    if (auto* r = child->GetComponent<SpriteRenderer>()) r->sortingOrder = J->layerIndex01;

    const char* named = nullptr;
    // The recolouring goes to a layer found by name under T, which need not be the child just
    // changed: body and coat records both recolour "clothes", as the coat type.
    BigEquipTypeID colourType = J->BigEquipTypeID;
    switch (J->BigEquipTypeID) {
      case BigEquipTypeID::身体:
      case BigEquipTypeID::外套:
        named = "clothes";
        colourType = BigEquipTypeID::外套;
        break;
      case BigEquipTypeID::刘海:
        named = "FrontHair";
        break;
      case BigEquipTypeID::后头发:
        named = "backHair";
        break;
      default:
        break;
    }
    if (named) {
      Node* layer = T->Find(named);
      if (BodyColorCtr* ctr = layer ? layer->GetComponent<BodyColorCtr>() : nullptr)
        ctr->ChangeColor(colourType, J->colorId, isClone);
    }
    if (auto* cloth = child->GetComponent<ClothColorCtr>()) cloth->Show();
    RingPalette(T);
    return;
  }

  Node* layer = Templates::Instantiate("Prefabs/BodyItem", T);
  if (!layer) {
    LogError() << "the worn-layer template is missing";
    return;
  }
  auto* renderer = layer->GetComponent<SpriteRenderer>();
  auto* item = layer->GetComponent<BodyItem>();
  renderer->sprite = assets.GetBodySprite(*J);
  layer->localScale({1, 1, 1});
  layer->localPosition({0, 0, 0});
  renderer->sortingOrder = J->layerIndex01;
  item->myJsonObject = J;
  // A new hair layer takes its tint straight from the record at full alpha; other new layers keep
  // the template's colour.
  if (J->BigEquipTypeID == BigEquipTypeID::刘海 || J->BigEquipTypeID == BigEquipTypeID::后头发)
    item->SetColor({J->colorR, J->colorG, J->colorB, 1});
  if (auto* cloth = layer->GetComponent<ClothColorCtr>()) cloth->Show();
  RingPalette(T);
}

}  // namespace dressup
