/*
 * Gathers the records of what a character wears into a list, and sets whether its colour
 * controllers react to the palette.
 */
#include "dressup/Outfit.h"

#include "shell/screen/BGCtr.h"
#include "dressup/BodyColorCtr.h"
#include "dressup/BodyItem.h"

using namespace platform;

namespace dressup {

void CollectOutfit(Node* character, std::vector<BodyJsonObjectPtr>& out) {
  if (character) {
    for (BodyItem* item : character->GetComponentsInChildren<BodyItem>()) {
      const BodyJsonObjectPtr& record = item->myJsonObject;
      if (!record) continue;
      // The colour is written into the record itself, not a copy, so other holders of the pointer
      // see it too. Alpha is not carried over.
      if (record->BigEquipTypeID == BigEquipTypeID::刘海 || record->BigEquipTypeID == BigEquipTypeID::后头发)
        if (SpriteRenderer* base = item->Image()) {
          record->colorR = base->color.r;
          record->colorG = base->color.g;
          record->colorB = base->color.b;
        }
      out.push_back(record);
    }
  }
  BGCtr* bg = BGCtr::_instance;
  // A background record whose dressupID is 0 counts as no background.
  if (bg && bg->CurrentBGJsonObject && bg->CurrentBGJsonObject->dressupID != 0)
    out.push_back(bg->CurrentBGJsonObject);
}

void FollowPalette(Node* character, bool follows) {
  if (!character) return;
  for (BodyColorCtr* ctr : character->GetComponentsInChildren<BodyColorCtr>()) ctr->isClone = !follows;
}

}  // namespace dressup
