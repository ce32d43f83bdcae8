#include "room/RoomPlacer.h"

#include <algorithm>

#include "platform/io/assert.h"
#include "shell/screen/PlayerManager.h"
#include "data/DataManager.h"
#include "data/Enums.h"
#include "data/JsonManager.h"
#include "shell/screen/AssetsManager.h"
#include "shell/screen/BGCtr.h"
#include "platform/io/files.h"
#include "platform/io/i18n.h"
#include "platform/io/log.h"
#include "platform/render/render.h"
#include "room/RoomHistory.h"
#include "shell/pieces/MyRayCast.h"
#include "shell/screen/SmallTools.h"
#include "shell/pieces/RoomItem.h"
#include "shell/pieces/SpriteAngleButton.h"

using namespace platform;

namespace room {
namespace {

bool IsPlaced(const Node& n) {
  return n.activeSelf() && !n.destroyPending();
}

void MarkPlaced() {
  if (MyRayCast::_instance) MyRayCast::_instance->PlayerManagerCtr = true;
}

void StartPictureLoad(RoomItem* item, int slot) {
  // The scene controller runs the load, so it ends with the scene and not with the object; a picture
  // that arrives after the object was removed is dropped by the weak handle.
  if (!PlayerManager::Instance) return;
  // A plain file only: a pipe or a link to a device would be read without end.
  if (!Files::IsRegularFile(DataManager::BodyPngIOPath() + std::to_string(slot) + ".jpg")) {
    // Said, and not left as an invisible character that takes taps: she can be picked once she shows.
    LogError() << "no picture for the character of outfit slot " << slot;
    if (BoxCollider* box = item->collider(); box && !(item->MyImage() && item->MyImage()->sprite))
      box->enabled(false);
    return;
  }
  PlayerManager::Instance->StartCoroutine(PlayerManager::Instance->Load(
      BodyPicturePath(slot), DataManager::wide, DataManager::height, Ref<RoomItem>(item)));
}

// repeatLimit 1 with the category full: the first object takes the new item's picture and becomes that
// item (so a save stores it), keeping its place, size and order.
void SwapInto(Node* parent, const RoomJsonObjectPtr& copy) {
  for (auto& child : parent->children()) {
    if (child->destroyPending()) continue;
    auto* item = child->GetComponent<RoomItem>();
    if (!item) continue;
    auto sprite = AssetsManager::Instance().GetBodySprite(*copy);
    if (!sprite) {
      LogError() << "room item " << copy->dressupId << " has no picture";
      return;
    }
    if (SpriteRenderer* image = item->MyImage()) image->sprite = sprite;
    if (item->myRoomJsonObject) {
      item->myRoomJsonObject->dressupId = copy->dressupId;
      item->myRoomJsonObject->name = copy->name;
    } else {
      item->myRoomJsonObject = copy;
    }
    item->AutoSetPosAndScale();
    return;
  }
}

Node* PlaceCharacter(const RoomJsonObjectPtr& copy, Node* fallbackParent) {
  Node* room = RoomTransform();
  Node* parent = room ? room->Find("Body") : nullptr;
  if (!parent) parent = fallbackParent;
  Node* node = Templates::Instantiate("Prefabs/BodyRoomItem", parent);
  if (!LUMORIA_ASSERT(node)) return nullptr;  // the room templates are the game's own
  auto* item = node->GetComponent<RoomItem>();
  item->myRoomJsonObject = copy;
  StartPictureLoad(item, copy->ratio);
  node->localPosition({copy->xPos, copy->yPos, 0});
  SpriteRenderer* image = item->MyImage();
  if (copy->layerIndex != 0) image->sortingOrder = copy->layerIndex;
  node->localScale({copy->myScale, copy->myScale, copy->myScale});
  image->flipX = copy->FlipDir != 0;
  MarkPlaced();
  item->AutoSetPosAndScale();
  return node;
}

Node* PlaceObject(const RoomJsonObjectPtr& copy, Node* parent) {
  auto sprite = AssetsManager::Instance().GetBodySprite(*copy);
  if (!sprite) {
    // Nothing to show or to frame: an item whose picture is gone stays out of the room.
    LogError() << "room item " << copy->dressupId << " has no picture";
    return nullptr;
  }
  Node* node = Templates::Instantiate("Prefabs/RoomItem", parent);
  if (!LUMORIA_ASSERT(node)) return nullptr;  // the room templates are the game's own
  auto* item = node->GetComponent<RoomItem>();
  item->myRoomJsonObject = copy;
  SpriteRenderer* image = item->MyImage();
  image->sprite = sprite;
  node->localPosition({copy->xPos, copy->yPos, 0});
  item->BringToTop();
  if (copy->layerIndex != 0) image->sortingOrder = copy->layerIndex;
  item->AutoSetPosAndScale();
  node->localScale({copy->myScale, copy->myScale, copy->myScale});
  image->flipX = copy->FlipDir != 0;
  MarkPlaced();
  return node;
}

}  // namespace

Node* RoomTransform() {
  return PlayerManager::Instance ? PlayerManager::Instance->RoomTransform.get() : nullptr;
}

std::string BodyPicturePath(int slot) {
  return DataManager::BodyPngIOPath() + std::to_string(slot) + ".jpg";
}

Node* RoomChangeImage(const RoomJsonObjectPtr& jsonObject) {
  if (!LUMORIA_ASSERT(jsonObject)) return nullptr;
  RoomJsonObjectPtr copy = jsonObject->Clone();
  AssetsManager& assets = AssetsManager::Instance();
  if (copy->categoryId == RoomEquipTypeID::地板) {
    if (BGCtr::_instance) BGCtr::_instance->ChangeDiBan(assets.GetBodySprite(*copy), copy);
  } else if (copy->categoryId == RoomEquipTypeID::墙面) {
    if (BGCtr::_instance) BGCtr::_instance->ChangeRoomBG(assets.GetBodySprite(*copy), copy);
    return nullptr;
  }
  auto& parents = DataManager::Instance().RoomBodyEquipToTransform();
  auto it = parents.find(copy->categoryId);
  if (it == parents.end() || !it->second) return nullptr;
  Node* parent = it->second.get();
  if (parent->childCount() < copy->repeatLimit)
    return copy->categoryId == RoomEquipTypeID::Body ? PlaceCharacter(copy, parent) : PlaceObject(copy, parent);
  if (copy->repeatLimit == 1) SwapInto(parent, copy);
  return nullptr;
}

std::vector<RoomItem*> PlacedObjects(Node* room) {
  std::vector<RoomItem*> out;
  if (!room) return out;
  // Hidden rooms count: the room is rebuilt and saved while the dress-up screen is shown.
  for (RoomItem* item : room->GetComponentsInChildren<RoomItem>(true))
    if (item->node() != room && IsPlaced(*item->node())) out.push_back(item);
  return out;
}

std::vector<RoomJsonObjectPtr> RoomCurrentSaveJson() {
  std::vector<RoomJsonObjectPtr> out;
  for (RoomItem* item : PlacedObjects(RoomTransform())) {
    if (!item->myRoomJsonObject) continue;
    item->SaveDynamicData();
    out.push_back(item->myRoomJsonObject->Clone());
  }
  if (BGCtr::_instance) {
    out.push_back(BGCtr::_instance->CurrentRoomBGJsonObject);
    out.push_back(BGCtr::_instance->CurrentRoomDBJsonObject);
  }
  return out;
}

void ClearRoomFunction(Node* ClearParent) {
  for (RoomItem* item : PlacedObjects(ClearParent)) {
    RoomItem::LetGoOfFrame(item->node());
    Destroy(item->node());
  }
}

Node* AddCharacter(int slot, std::shared_ptr<Sprite> picture, Node* parent) {
  if (!LUMORIA_ASSERT(parent)) return nullptr;
  Node* node = Templates::Instantiate("Prefabs/BodyRoomItem", parent);
  if (!LUMORIA_ASSERT(node)) return nullptr;  // the room templates are the game's own
  auto* item = node->GetComponent<RoomItem>();
  auto record = std::make_shared<RoomJsonObject>();
  record->categoryId = RoomEquipTypeID::Body;
  record->ratio = static_cast<std::int16_t>(slot);
  record->repeatLimit = 3;
  item->myRoomJsonObject = record;
  node->localScale({0.5f, 0.5f, 0.5f});
  node->localPosition({-3, -3, 0});
  SpriteRenderer* image = item->MyImage();
  image->sprite = std::move(picture);
  image->sortingOrder = RoomItem::NextTopOrder();
  item->AutoSetPosAndScale();
  MarkPlaced();
  return node;
}

Node* RoomSaveImage(const RoomJsonObjectPtr& record, Node* target) {
  if (!record || !target) return nullptr;
  // Default wall and floor records (category 0) have no container child: stop here, as placing does.
  Node* child = target->Find(EnumName(record->categoryId));
  if (!child) return nullptr;
  if (record->categoryId == RoomEquipTypeID::墙面 || record->categoryId == RoomEquipTypeID::地板) return nullptr;
  if (child->childCount() >= record->repeatLimit) {
    if (record->repeatLimit == 1) SwapInto(child, record->Clone());
    return nullptr;
  }
  const bool body = record->categoryId == RoomEquipTypeID::Body;
  Node* node = Templates::Instantiate(body ? "Prefabs/BodyRoomItem" : "Prefabs/RoomSaveItem", child);
  if (!LUMORIA_ASSERT(node)) return nullptr;  // the room templates are the game's own
  auto* item = node->GetComponent<RoomItem>();
  item->myRoomJsonObject = body ? record->Clone() : record;
  SpriteRenderer* image = item->MyImage();
  image->sprite = AssetsManager::Instance().GetBodySprite(*record);
  if (body) StartPictureLoad(item, record->ratio);
  node->localScale({0.5f, 0.5f, 0.5f});
  node->localPosition({record->xPos, record->yPos, 0});
  int& top = DataManager::Instance().LayerMaxIndex;
  top = std::max(top, record->layerIndex);
  // The order first, so the depth the layout takes goes with it.
  if (!body) image->sortingOrder = record->layerIndex;
  item->AutoSetPosAndScale();
  // A preview is a picture of the slot, nothing to pick: it neither takes the selection nor shows a frame.
  item->selectsItselfOnStart = false;
  item->DisableLine();
  return node;
}

// A tap on a grid cell: one undo step; a second copy of an item lands a little below and right of the
// last one instead of on top of it; a full category says so.
void PlaceForPlayer(const RoomJsonObjectPtr& record) {
  if (!record) return;
  BeforeRoomChange();
  RoomJsonObjectPtr r = record;
  auto& parents = DataManager::Instance().RoomBodyEquipToTransform();
  auto it = parents.find(record->categoryId);
  Node* parent = it != parents.end() ? it->second.get() : nullptr;
  const bool wallOrFloor =
      record->categoryId == RoomEquipTypeID::墙面 || record->categoryId == RoomEquipTypeID::地板;
  if (parent && !wallOrFloor) {
    if (parent->childCount() >= record->repeatLimit && record->repeatLimit != 1) {
      if (SmallTools::_instance)
        SmallTools::_instance->ShowToast(
            i18n::Fill(i18n::Tr("This corner is full: {n} at most"), {{"n", std::to_string(record->repeatLimit)}}),
            0);
      return;
    }
    RoomItem* last = nullptr;
    for (auto& child : parent->children())
      if (auto* item = child->GetComponent<RoomItem>(); item && !child->destroyPending() && item->myRoomJsonObject &&
                                                          item->myRoomJsonObject->dressupId == record->dressupId)
        last = item;
    if (last) {
      r = record->Clone();
      r->xPos = last->node()->localPosition().x + kCopyOffset;
      r->yPos = last->node()->localPosition().y - kCopyOffset;
    }
  }
  if (Node* placed = RoomChangeImage(r))
    if (auto* item = placed->GetComponent<RoomItem>()) item->KeepOnScreen();
}

void ClearForRestore() {
  ClearRoomFunction(RoomTransform());
  // A saved room comes in its place: its steps are not the player's.
  if (RoomHistory::_instance) RoomHistory::_instance->Forget();
}

std::vector<RoomJsonObjectPtr> SaveRoom() {
  if (RoomHistory::_instance) RoomHistory::_instance->MarkSaved();
  return RoomCurrentSaveJson();
}

// A room laid out from records (the first room, a saved one) shows no selection frame: only what the
// player places is selected at once.
void LayOutSaved(const RoomJsonObjectPtr& record) {
  if (Node* node = RoomChangeImage(record))
    if (auto* item = node->GetComponent<RoomItem>()) {
      item->selectsItselfOnStart = false;
      item->DisableLine();
      // Saved before objects were kept in view: bring a lost one back.
      item->KeepOnScreen();
    }
  if (RoomHistory::_instance) RoomHistory::_instance->SavedAfterThisFrame();
  // Nothing was placed by the player: the next tap on an object picks it, and the one after that
  // neither lets it go nor stops a drag.
  if (MyRayCast::_instance) MyRayCast::_instance->PlayerManagerCtr = false;
}

}  // namespace room
