/*
 * Keeps undo and redo as whole snapshots of the room. Code about to change something calls Before,
 * which stores the present state once; LateUpdate settles it when no button or finger is down, and
 * a real difference becomes one step. Undo and Redo move snapshots between the two lists and let
 * Apply rebuild the room. The same snapshots tell whether the room differs from its last saved
 * state.
 */
#include "room/RoomHistory.h"

#include <algorithm>
#include <map>
#include <set>

#include "data/DataManager.h"
#include "platform/device/input.h"
#include "platform/render/render.h"
#include "room/RoomPlacer.h"
#include "room/RoomSwitch.h"
#include "shell/pieces/MyTouch.h"
#include "shell/pieces/RoomItem.h"
#include "shell/screen/BGCtr.h"

using namespace platform;

namespace room {

RoomHistory* RoomHistory::_instance = nullptr;

// Must be called before the change, not after, or the snapshot would already contain it. Does
// nothing while there is no history component.
void BeforeRoomChange() {
  if (RoomHistory::_instance) RoomHistory::_instance->Before();
}

// Compares the records field by field, because Now clones them and two snapshots never share one.
bool RoomHistory::Entry::operator==(const Entry& o) const {
  if (uid != o.uid || sprite != o.sprite) return false;
  const RoomJsonObject& a = *record;
  const RoomJsonObject& b = *o.record;
  return a.dressupId == b.dressupId && a.categoryId == b.categoryId && a.xPos == b.xPos && a.yPos == b.yPos &&
         a.myScale == b.myScale && a.layerIndex == b.layerIndex && a.FlipDir == b.FlipDir && a.ratio == b.ratio;
}

// The wall and floor sprites are left out; they are kept only so that Apply can put them back.
bool RoomHistory::State::operator==(const State& o) const {
  return objects == o.objects && wall == o.wall && floor == o.floor;
}

RoomHistory::~RoomHistory() {
  if (_instance == this) {
    _instance = nullptr;
    // Only the current instance takes the arrow rule away, so a newer one keeps its own.
    KeyboardFocus::SetArrowsTaken(nullptr);
  }
}

void RoomHistory::Awake() {
  _instance = this;
  // While an object is picked in the room, the arrows move it rather than the focus.
  KeyboardFocus::SetArrowsTaken([] {
    if (!RoomSwitch::_instance || !RoomSwitch::_instance->roomShown()) return false;
    Node* picked = DataManager::Instance().CurrentRaySelect.get();
    if (!picked || picked->destroyPending() || !picked->activeInHierarchy()) return false;
    RoomItem* item = picked->GetComponent<RoomItem>();
    return item && item->GetState();
  });
  if (undoButton) undoButton->onClick.AddListener([this] { Undo(); });
  if (redoButton) redoButton->onClick.AddListener([this] { Redo(); });
  Refresh();
}

RoomHistory::State RoomHistory::Now() {
  State s;
  for (RoomItem* item : PlacedObjects(RoomTransform())) {
    if (!item->myRoomJsonObject) continue;
    Entry e;
    e.uid = item->uid;
    // A clone, filled from the live node and renderer, so moving the object later does not alter
    // the snapshot.
    e.record = item->myRoomJsonObject->Clone();
    const Vec3 p = item->node()->localPosition();
    e.record->xPos = p.x;
    e.record->yPos = p.y;
    e.record->myScale = item->node()->localScale().x;
    if (SpriteRenderer* image = item->MyImage()) {
      e.record->layerIndex = image->sortingOrder;
      e.record->FlipDir = image->flipX ? 1 : 0;
      e.sprite = image->sprite;
    }
    s.objects.push_back(std::move(e));
  }
  // The lists are compared in order, and an object made again by Apply may sit elsewhere among its
  // siblings. Sorting by uid keeps equal rooms equal.
  std::sort(s.objects.begin(), s.objects.end(), [](const Entry& a, const Entry& b) { return a.uid < b.uid; });
  if (BGCtr* bg = BGCtr::_instance) {
    s.wall = bg->CurrentRoomBGJsonObject;
    s.floor = bg->CurrentRoomDBJsonObject;
    if (bg->roomBgSprite) s.wallSprite = bg->roomBgSprite->sprite;
    if (bg->dibanSprite) s.floorSprite = bg->dibanSprite->sprite;
  }
  return s;
}

// While armed, further calls are ignored, so the many small changes of one drag keep the state
// from before the first.
void RoomHistory::Before() {
  if (armed_) return;
  before_ = Now();
  armed_ = true;
}

void RoomHistory::LateUpdate() {
  if (resync_) {
    resync_ = false;
    MarkSaved();
  }
  // A drag or a handle is one step from press to release.
  if (armed_ && !Input::GetMouseButton(0) && Input::touchCount() == 0) Settle();
}

void RoomHistory::Settle() {
  if (!armed_) return;
  armed_ = false;
  State now = Now();
  // A tap that changed nothing adds no step and leaves the redo list intact.
  if (now == before_) return;
  undo_.push_back(std::move(before_));
  if (undo_.size() > kSteps) undo_.erase(undo_.begin());
  redo_.clear();
  Refresh();
}

// Settles first, so a change still open becomes the step that is undone. With rooms A, B, C made
// in turn, undo_ holds A and B; undoing at C applies B, leaves A in undo_ and puts C in redo_.
void RoomHistory::Undo() {
  Settle();
  if (undo_.empty()) return;
  State target = std::move(undo_.back());
  undo_.pop_back();
  redo_.push_back(Now());
  Apply(target);
  Refresh();
}

void RoomHistory::Redo() {
  Settle();
  if (redo_.empty()) return;
  State target = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back(Now());
  Apply(target);
  Refresh();
}

// Also disarms, or a snapshot taken earlier would settle into the emptied list. The saved state is
// kept.
void RoomHistory::Forget() {
  undo_.clear();
  redo_.clear();
  armed_ = false;
  Refresh();
}

// Answers false until a saved state has been recorded.
bool RoomHistory::Unsaved() {
  return haveSaved_ && !(Now() == saved_);
}

void RoomHistory::MarkSaved() {
  saved_ = Now();
  haveSaved_ = true;
}

// Matches objects by uid: those not in the state are destroyed, those still there are adjusted in
// place, and missing ones are made again.
void RoomHistory::Apply(const State& state) {
  Node* room = RoomTransform();
  if (!room) return;
  DataManager& data = DataManager::Instance();
  std::map<int, RoomItem*> live;
  for (RoomItem* item : PlacedObjects(room)) live[item->uid] = item;
  std::set<int> wanted;
  for (const Entry& e : state.objects) wanted.insert(e.uid);
  for (auto& [uid, item] : live) {
    if (wanted.count(uid)) continue;
    // The selection and the frame let go before the node is destroyed, so neither is left on it.
    if (data.CurrentRaySelect.get() == item->node()) data.CurrentRaySelect.reset();
    RoomItem::LetGoOfFrame(item->node());
    Destroy(item->node());
  }
  auto& parents = data.RoomBodyEquipToTransform();
  for (const Entry& e : state.objects) {
    RoomItem* item = live.count(e.uid) ? live[e.uid] : nullptr;
    const bool body = e.record->categoryId == RoomEquipTypeID::Body;
    if (!item) {
      // Brought back: made again where it was, with the picture it showed, not picked.
      Node* parent = body ? room->Find("Body") : nullptr;
      // Used for ordinary objects, and for a character when the room has no "Body" child. With no
      // parent at all the entry is skipped.
      if (!parent)
        if (auto it = parents.find(e.record->categoryId); it != parents.end()) parent = it->second.get();
      if (!parent) continue;
      Node* node = Templates::Instantiate(body ? "Prefabs/BodyRoomItem" : "Prefabs/RoomItem", parent);
      if (!node) continue;
      item = node->GetComponent<RoomItem>();
      // The old uid is kept so that the other snapshots in both lists still match this object.
      item->uid = e.uid;
      item->selectsItselfOnStart = false;
      item->DisableLine();
    }
    item->myRoomJsonObject = e.record->Clone();
    Node* n = item->node();
    n->localPosition({e.record->xPos, e.record->yPos, n->localPosition().z});
    n->localScale({e.record->myScale, e.record->myScale, e.record->myScale});
    if (SpriteRenderer* image = item->MyImage()) {
      image->sprite = e.sprite;
      image->sortingOrder = e.record->layerIndex;
      image->flipX = e.record->FlipDir != 0;
    }
    // Read before the object is placed, so the pick depth can be set again afterwards.
    const bool picked = item->GetState();
    item->AutoSetPosAndScale();
    // A picked object keeps its place in front for picking.
    if (picked) item->SetPickDepth();
  }
  if (BGCtr* bg = BGCtr::_instance) {
    if (bg->CurrentRoomBGJsonObject != state.wall) bg->ChangeRoomBG(state.wallSprite, state.wall);
    if (bg->CurrentRoomDBJsonObject != state.floor) bg->ChangeDiBan(state.floorSprite, state.floor);
  }
}

void RoomHistory::Refresh() {
  if (undoButton) undoButton->interactable = !undo_.empty();
  if (redoButton) redoButton->interactable = !redo_.empty();
}

void RoomHistory::Update() {
  // The room's keys work while the room is on the screen, and belong to the text being typed, if any.
  if (!RoomSwitch::_instance || !RoomSwitch::_instance->roomShown() || EventSystem::focused()) return;
  // One chain, so a frame does an undo, a redo, a delete or a nudge, but not two of them.
  if (Input::GetShortcutDown(KeyCode::Z, true, false)) {
    Undo();
  } else if (Input::GetShortcutDown(KeyCode::Z, true, true) || Input::GetShortcutDown(KeyCode::Y, true, false)) {
    Redo();
  } else if (Input::GetKeyDown(KeyCode::Delete)) {
    // As the delete corner does, for the picked object.
    Node* picked = DataManager::Instance().CurrentRaySelect.get();
    RoomItem* item = picked && !picked->destroyPending() ? picked->GetComponent<RoomItem>() : nullptr;
    if (item && item->GetState() && !item->isSticker()) {
      // Taken while the object is still in place, so that undo can bring it back.
      Before();
      RoomItem::LetGoOfFrame(picked);
      DataManager::Instance().CurrentRaySelect.reset();
      Destroy(picked);
    }
  } else if (MyTouch* touch = MyTouch::_instance) {
    // The arrows are tested separately: Left and Up together move the object diagonally.
    const float step = Input::GetKey(KeyCode::Shift) ? kBigNudge : kNudge;
    // Held, an arrow keeps moving it at the system's key repeat.
    if (Input::GetKeyRepeat(KeyCode::Left)) touch->Nudge(-step, 0);
    if (Input::GetKeyRepeat(KeyCode::Right)) touch->Nudge(step, 0);
    if (Input::GetKeyRepeat(KeyCode::Up)) touch->Nudge(0, step);
    if (Input::GetKeyRepeat(KeyCode::Down)) touch->Nudge(0, -step);
  }
}

}  // namespace room
