/*
 * Runs one cell of the dress-up grid, from click to wearing, taking off, trying on or buying its
 * item. State is true while the cell is not selected. SetRecord enters the cell in a table by item
 * id, through which ForId and All find it, and the store's BodyGridChongTu map holds the selected
 * cell of each SmallEquipType. A click changes the character as well as State and that map,
 * whereas SetSelected changes only the marking.
 */
#include "dressup/BodySmallItem.h"

#include <string>
#include <vector>

#include "shell/screen/PlayerManager.h"
#include "shell/screen/ReturnButton.h"
#include "data/ConstNumber.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "data/JsonManager.h"
#include "shell/screen/AssetsManager.h"
#include "dressup/BodyColorCtr.h"
#include "dressup/BodyItem.h"
#include "dressup/ClearDressup.h"
#include "shell/screen/EventContent.h"
#include "dressup/Ports.h"
#include "shell/screen/FireBasemgr.h"
#include "dressup/Favourites.h"
#include "dressup/TryOn.h"

#include <unordered_map>

using namespace platform;

namespace {
// Cells by item id: one cell per item in a scene (a suit's member reuses the listed one).
// Never destroyed: a cell may go with its scene after the statics of the program have.
std::unordered_map<int, Ref<Component>>& Cells() {
  static auto* cells = new std::unordered_map<int, Ref<Component>>();
  return *cells;
}
}  // namespace

BodySmallItem::~BodySmallItem() {
  if (!MyDataFormJson) return;
  auto& cells = Cells();
  // The entry goes only if its reference is dead or still names this cell. SetRecord may have
  // given the id to a newer cell, which must stay findable.
  if (auto it = cells.find(MyDataFormJson->dressupID);
      it != cells.end() && (!it->second || it->second.get() == this))
    cells.erase(it);
}

void BodySmallItem::SetRecord(const BodyJsonObjectPtr& record) {
  MyDataFormJson = record;
  if (!record) return;
  // The latest cell to receive an id takes over its entry.
  Cells()[record->dressupID] = Ref<Component>(this);
  SetFavourite(dressup::favourites::Has(record->dressupID));
}

BodySmallItem* BodySmallItem::ForId(int dressupID) {
  auto& cells = Cells();
  auto it = cells.find(dressupID);
  if (it == cells.end()) return nullptr;
  // A dead reference is removed on the way, so the caller gets null for a cell that has gone.
  if (!it->second) {
    cells.erase(it);
    return nullptr;
  }
  return it->second.As<BodySmallItem>().get();
}

std::vector<BodySmallItem*> BodySmallItem::All() {
  std::vector<BodySmallItem*> out;
  auto& cells = Cells();
  for (auto it = cells.begin(); it != cells.end();) {
    if (!it->second) {
      // erase returns the next position, so the iterator is advanced by hand only for entries that
      // stay. The cells come out in no fixed order.
      it = cells.erase(it);
      continue;
    }
    if (auto* cell = it->second.As<BodySmallItem>().get()) out.push_back(cell);
    ++it;
  }
  return out;
}

void BodySmallItem::Awake() {
  myImage = node()->GetComponent<Image>();
  button = node()->GetComponent<Button>();
  if (button)
    button->onClick.AddListener([this] {
      // The flag drops a single click and clears itself, so the next one works again.
      if (swallowClick_) {
        swallowClick_ = false;
        return;
      }
      OnClickButton();
    });
}

void BodySmallItem::OnClickButton() {
  if (!MyDataFormJson) return;
  auto& conflicts = DataManager::Instance().BodyGridChongTu();
  const std::int16_t slot = MyDataFormJson->SmallEquipType;
  if (State) {
    // A locked cell stops at the payment step with State and the slot map unchanged, so it is not
    // marked as selected.
    if (locked()) {
      if (ReturnButton* decline = dressup::ports.noBuyButton()) decline->Register();
      EventManager::Instance().OnClickPayGrid(MyDataFormJson->productPrice, this);
      return;
    }
    if (myImage) myImage->sprite = selectImage;
    Node* player = PlayerManager::Instance ? PlayerManager::Instance->PlayerTransform.get() : nullptr;
    EventManager::Instance().CreateBodyItemAtTransform(MyDataFormJson, player, false);
    // The earlier cell of this slot is deselected by a click of its own, which erases the slot's
    // entry. This cell must therefore claim the slot afterwards, or its own entry would be lost.
    // The click takes off rather than wears because a cell in the map has State false.
    if (auto it = conflicts.find(slot); it != conflicts.end() && it->second && it->second.get() != this)
      it->second.As<BodySmallItem>()->OnClickButton();
    conflicts[slot] = Ref<Component>(this);
    State = false;
    return;
  }
  // When TakeOff refuses, the cell stays selected and keeps its slot.
  if (!TakeOff()) return;
  if (myImage) myImage->sprite = noSelectImage;
  conflicts.erase(slot);
  State = true;
}

// Removes the layers that show this cell's item; false when the category cannot be taken off.
bool BodySmallItem::TakeOff() {
  Node* player = PlayerManager::Instance ? PlayerManager::Instance->PlayerTransform.get() : nullptr;
  // Without a character there is nothing to remove, and the cell may still be deselected.
  if (!player) return true;
  // Outside a frame a destroyed layer goes at once and the rest move up: find them all first.
  std::vector<Node*> doomed;
  const int count = player->childCount();
  for (int i = 0; i < count; ++i) {
    Node* child = player->GetChild(i);
    BodyItem* item = child->GetComponent<BodyItem>();
    if (!item || !item->myJsonObject) continue;
    // Both slot and id must match, so a different item already put on in the same slot is left
    // alone.
    if (item->myJsonObject->SmallEquipType != MyDataFormJson->SmallEquipType ||
        item->myJsonObject->dressupID != MyDataFormJson->dressupID)
      continue;
    switch (MyDataFormJson->BigEquipTypeID) {
      case BigEquipTypeID::五官:
      case BigEquipTypeID::刘海:
      case BigEquipTypeID::后头发:
      case BigEquipTypeID::身体:
        // Reached only while a layer still shows this very item. Once another face, fringe, back
        // hair or body has replaced it, no layer matches and the old cell can be deselected.
        return false;
      default:
        // Layers below kFixedLayers are not destroyed here; only those from that index on are.
        if (i >= ClearDressup::kFixedLayers) {
          doomed.push_back(child);
        } else if (BodyColorCtr* ctr = child->GetComponent<BodyColorCtr>()) {
          // A coat sits on the fixed "clothes" layer: taking it off leaves the layer see-through,
          // as the clear button does, so later coats keep their tint and the clear still works.
          ctr->ChangeColor(BigEquipTypeID::外套, ConstNumber::ClearHand, false);
        }
    }
  }
  for (Node* layer : doomed) Destroy(layer);
  return true;
}

// Marks or unmarks the cell without touching what the character wears.
void BodySmallItem::SetSelected(bool value) {
  if (!MyDataFormJson) return;
  auto& conflicts = DataManager::Instance().BodyGridChongTu();
  const std::int16_t slot = MyDataFormJson->SmallEquipType;
  if (value) {
    // The earlier cell erases its own entry in this call, which invalidates the iterator, so the
    // slot is looked up afresh below. The recursion ends there, because a call with false
    // deselects no other cell.
    if (auto it = conflicts.find(slot); it != conflicts.end() && it->second && it->second.get() != this)
      it->second.As<BodySmallItem>()->SetSelected(false);
    conflicts[slot] = Ref<Component>(this);
  } else if (auto it = conflicts.find(slot); it != conflicts.end() && it->second.get() == this) {
    conflicts.erase(it);
  }
  if (myImage) myImage->sprite = value ? selectImage : noSelectImage;
  State = !value;
}

void BodySmallItem::SetChildImage(std::shared_ptr<Sprite> sprite) {
  if (childImage) childImage->sprite = std::move(sprite);
}

void BodySmallItem::SetLockImage(bool state) {
  if (lockImage) lockImage->enabled(state);
}

void BodySmallItem::SetNew(bool state) {
  // An item once seen in its grid is new no more, also after a restart.
  if (state && MyDataFormJson && dressup::seen::Has(MyDataFormJson->dressupID)) state = false;
  if (newImage) newImage->enabled(state);
  if (newLabel) newLabel->enabled(state);
}

void BodySmallItem::SetWorn(bool state) {
  // Writes the flag only when it differs, so repeated refreshes leave an unchanged picture alone.
  if (wornImage && wornImage->enabled() != state) wornImage->enabled(state);
}

void BodySmallItem::SetFavourite(bool state) {
  if (heartImage && heartImage->enabled() != state) heartImage->enabled(state);
}

bool BodySmallItem::CanTryOn() {
  return locked() && dressup::CanBeTriedOn(MyDataFormJson);
}

bool BodySmallItem::TriedOn() {
  // An item counts as tried on only while its cell is locked; the same item worn from an unlocked
  // cell does not.
  return locked() && dressup::WornOnHer(MyDataFormJson);
}

void BodySmallItem::TryOn() {
  if (TriedOn())
    dressup::TakeOffTryOn(this);
  else
    dressup::PutOnTryOn(this);
}

CoinType BodySmallItem::BuyType() {
  // An isUnlock of 2 means diamonds; other values, and a cell without a record, give coins.
  return MyDataFormJson && MyDataFormJson->isUnlock == 2 ? CoinType::Diamond : CoinType::Gold;
}

void BodySmallItem::FillOrder(PurchaseOrder& order) {
  if (!MyDataFormJson) return;
  order.kind = Purchase::kBodyItem;
  order.id = MyDataFormJson->dressupID;
  // The callback holds its own pointer to the record, so it does not depend on the cell. It
  // returns true whenever the write returns, so a failure reaches Purchase::Buy only as an
  // exception.
  order.store = [record = MyDataFormJson] {
    JsonManager::WriteBodyBuyItem(record);
    return true;
  };
}

// Needs a record to be set. The event name joins product, category and id with underscores, so
// item 12 ends in "_12".
void BodySmallItem::OnClickBuySucceed() {
  const std::string name = std::string(EventContent::PopularProduct) + "_" +
                           EnumName(MyDataFormJson->BigEquipTypeID) + "_" +
                           std::to_string(MyDataFormJson->dressupID);
  SetLockImage(false);
  FireBasemgr::Instance().PurchaseEvent(name);
  // What she has just bought goes on at once (a try-on simply stays on).
  dressup::PutOnBought(this);
}

std::shared_ptr<Sprite> BodySmallItem::GetMySprite() {
  return MyDataFormJson ? AssetsManager::Instance().GetGridSprite(*MyDataFormJson) : nullptr;
}

Vec2 BodySmallItem::GetScale() {
  // Asking for the scale also hides the suit preview, so this call has an effect beyond its
  // result.
  dressup::ports.hideSuitPreview();
  return {1, 1};
}

void BodySmallItem::DumpFields(FieldWriter& w) const {
  // A cell without a record reports id 0.
  w.Number("dressupID", MyDataFormJson ? MyDataFormJson->dressupID : 0);
  w.Bool("selected", !State);
  w.Bool("locked", locked());
  w.Bool("worn", worn());
  w.Bool("favourite", favourite());
  w.Bool("new", newShown());
}
