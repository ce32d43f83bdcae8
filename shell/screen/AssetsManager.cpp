/*
 * Turns item records into pictures and grid cells. The record getters build a path from a fixed
 * folder, the record's id and a suffix, and load it through GetImage. The three CreateSmallItem
 * overloads pick a parent grid, instantiate a cell template under it, name the node after the id
 * and fill it through the cell interface they find there. The grids come from DataManager or, for
 * suits, from PlayerManager, so those must be set up before cells are made.
 */
#include "shell/screen/AssetsManager.h"

#include "data/ConstNumber.h"
#include "data/DataManager.h"
#include "platform/io/assert.h"
#include "platform/io/log.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "shell/screen/GridCells.h"
#include "shell/screen/PlayerManager.h"

using namespace platform;

namespace {
// The suffix follows the id with no separator: id 12 with "thumb" gives
// SoureImage/store_dressup_thumb/12thumb.
std::string DressupPath(const BodyJsonObject& json, const char* suffix) {
  return AssetsManager::kDressupPath + std::to_string(json.dressupID) + suffix;
}
std::string RoomPath(const RoomJsonObject& json, const char* suffix) {
  return AssetsManager::kRoomPath + std::to_string(json.dressupId) + suffix;
}
template <class Cell>
Cell* CellOn(Node* node) {
  return node ? node->GetComponentInChildren<Cell>(true) : nullptr;
}
}  // namespace

std::shared_ptr<Sprite> AssetsManager::GetGridSprite(const BodyJsonObject& json) {
  return GetImage(DressupPath(json, "thumb"));
}
std::shared_ptr<Sprite> AssetsManager::GetBodySprite(const BodyJsonObject& json) {
  return GetImage(DressupPath(json, "img"));
}
std::shared_ptr<Sprite> AssetsManager::GetBodyLine(const BodyJsonObject& json) {
  return GetImage(DressupPath(json, "line"));
}
std::shared_ptr<Sprite> AssetsManager::GetBodyWhite(const BodyJsonObject& json) {
  return GetImage(DressupPath(json, "white"));
}
std::shared_ptr<Sprite> AssetsManager::GetGridSprite(const RoomJsonObject& json) {
  return GetImage(RoomPath(json, "thumb"));
}
std::shared_ptr<Sprite> AssetsManager::GetBodySprite(const RoomJsonObject& json) {
  return GetImage(RoomPath(json, "img"));
}

std::shared_ptr<Sprite> AssetsManager::GetImage(const std::string& path) {
  return LoadSprite(path);
}

bool AssetsManager::HasTemplate(const std::string& path) {
  return Templates::Has(path);
}

std::shared_ptr<Font> AssetsManager::GetFontByName(const std::string& name) {
  Log() << "font " << name;
  return Font::Load("Font/" + name);
}

Node* AssetsManager::CreateSmallItem(const BodyJsonObjectPtr& J, bool isBuy) {
  // Only an isShowStore of exactly 0 hides a record, and isBuy overrides it.
  if (!J || (J->isShowStore == 0 && !isBuy)) return nullptr;
  DataManager& data = DataManager::Instance();
  auto grid = data.GridEquipToTransform.find(J->BigEquipTypeID);
  // A category without a grid, or one whose grid node is gone, simply gets no cell.
  if (grid == data.GridEquipToTransform.end() || !grid->second) return nullptr;
  // Named by item so scripts and testers can find a cell.
  const std::string name = "Item" + std::to_string(J->dressupID);
  if (isBuy) {
    // Owned through a suit: the item's cell (the listed one, when there is one, never a second) comes
    // near the front of its grid, open.
    if (Node* listed = grid->second->Find(name)) {
      listed->SetSiblingIndex(1);
      if (auto* cell = CellOn<IBodyGridCell>(listed)) cell->SetLockImage(false);
      return listed;
    }
  }
  Node* cellNode = Templates::Instantiate("Prefabs/SmallEquipItem", grid->second.get());
  if (!LUMORIA_ASSERT(cellNode)) return nullptr;  // the cell templates are the game's own
  cellNode->name(name);
  if (isBuy) cellNode->SetSiblingIndex(1);
  IBodyGridCell* cell = CellOn<IBodyGridCell>(cellNode);
  // A template without the cell interface still yields its node, named and placed but not filled.
  if (!cell) return cellNode;
  cell->SetRecord(J);
  if (isBuy) cell->SetLockImage(false);
  cell->SetChildImage(GetGridSprite(*J));
  // Any one of three things opens the lock: isBuy, an isUnlock of 1, or the same id among the
  // bought items. No call here closes it again, so the order of these checks does not decide the
  // result.
  if (J->isUnlock == 1) cell->SetLockImage(false);
  if (J->isNew == 1) cell->SetNew(true);
  for (const auto& bought : data.AlreadyBody())
    if (bought && bought->dressupID == J->dressupID) cell->SetLockImage(false);
  return cellNode;
}

// Works like the dress-up overload, but an owned item goes to the very front, and no lock or new
// mark is set here.
Node* AssetsManager::CreateSmallItem(const RoomJsonObjectPtr& R, bool isBuy) {
  if (!R || (R->isShow == 0 && !isBuy)) return nullptr;
  DataManager& data = DataManager::Instance();
  auto grid = data.RoomGridEquipToTransform.find(R->categoryId);
  if (grid == data.RoomGridEquipToTransform.end() || !grid->second) return nullptr;
  const std::string name = "Item" + std::to_string(R->dressupId);
  // Owned through a suit: a listed item's own cell comes first, never a second one beside it.
  if (isBuy)
    if (Node* listed = grid->second->Find(name)) {
      listed->SetAsFirstSibling();
      return listed;
    }
  // Also reached with isBuy when the grid lists no such item, as with a record that isShow keeps
  // out.
  Node* cellNode = Templates::Instantiate("Prefabs/RoomSmallEquipItem", grid->second.get());
  if (!LUMORIA_ASSERT(cellNode)) return nullptr;  // the cell templates are the game's own
  cellNode->name(name);
  if (isBuy) cellNode->SetAsFirstSibling();
  if (auto* cell = CellOn<IRoomGridCell>(cellNode)) {
    cell->SetRecord(R);
    cell->SetChildImage(GetGridSprite(*R));
  }
  return cellNode;
}

// There is no search for a listed cell, so each call that succeeds adds another one for the suit.
Node* AssetsManager::CreateSmallItem(const TaoJsonObjectPtr& T) {
  if (!T || !PlayerManager::Instance) return nullptr;
  Node* parent = T->dressType == 1 ? PlayerManager::Instance->RoomTaoTransform.get()
                                   : PlayerManager::Instance->TaoTransform.get();
  if (!parent) return nullptr;
  const char* path = T->packageId == ConstNumber::RateSuit ? "Prefabs/GoodTaoItem" : "Prefabs/TaoItem";
  // Checked first so that a template that is not registered gives null quietly, without reaching
  // the assertion below.
  if (!Templates::Has(path)) return nullptr;
  Node* cellNode = Templates::Instantiate(path, parent);
  if (!LUMORIA_ASSERT(cellNode)) return nullptr;  // the cell templates are the game's own
  cellNode->name("Suit" + std::to_string(T->packageId));
  if (auto* cell = CellOn<ITaoGridCell>(cellNode)) {
    cell->SetRecord(T);
    cell->SetImage(GetImage(kSuitPath + std::to_string(T->packageId) + "img"));
    cell->SetText(std::to_string(T->price));
    if (T->isNew) cell->SetNewImage(true);
    for (const auto& owned : DataManager::Instance().AlreadyTao()) {
      if (!owned || owned->packageId != T->packageId) continue;
      // The choice of button rests on T's own isDressup, not on that of the owned entry.
      if (T->isDressup)
        cell->SetButtonEnable();
      else
        cell->WearAllButton();
    }
  }
  return cellNode;
}
