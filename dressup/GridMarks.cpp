/*
 * Each frame compares what she wears with the item cells, switches the buy pill, retires seen
 * badges and follows the mouse for favourites. Worn marks are touched only when the sorted list of
 * worn ids changes. A badge passes through seenShowing_ from the moment it was in view until its
 * grid is left. A press lives in pressed_, pressedAt_ and fired_ over several frames, and once it
 * has marked a favourite it makes the cell swallow the click that follows.
 */
#include "dressup/GridMarks.h"

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "dressup/BodyItem.h"
#include "dressup/BodySmallItem.h"
#include "dressup/Favourites.h"
#include "dressup/TryOn.h"
#include "platform/core/routines.h"
#include "platform/device/input.h"
#include "platform/io/i18n.h"
#include "shell/screen/BGCtr.h"
#include "shell/screen/PanelManager.h"
#include "shell/ui/ButtonSpriteChange.h"
#include "shell/ui/Kit.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"

using namespace platform;
using namespace ui_kit;

namespace dressup {

GridMarks* GridMarks::_instance = nullptr;

GridMarks::~GridMarks() {
  if (_instance == this) _instance = nullptr;
}

void GridMarks::Awake() {
  _instance = this;
  seen::Load();
}

void GridMarks::LateUpdate() {
  MarkWorn();
  if (buyPill) {
    const bool trying = !TryOnsWorn().empty();
    if (buyPill->activeSelf() != trying) buyPill->SetActive(trying);
  }
  SeeNew();
  Presses();
}

void GridMarks::MarkWorn() {
  // An item being taken off can still hang under her with its destruction pending, so it is not
  // counted; nor is a background with id 0.
  std::vector<int> worn;
  if (Node* her = character.get())
    for (auto& child : her->children())
      if (auto* item = child->GetComponent<BodyItem>(); item && item->myJsonObject && !child->destroyPending())
        worn.push_back(item->myJsonObject->dressupID);
  if (BGCtr* bg = BGCtr::_instance; bg && bg->CurrentBGJsonObject && bg->CurrentBGJsonObject->dressupID != 0)
    worn.push_back(bg->CurrentBGJsonObject->dressupID);
  // Sorting makes the comparison independent of the order of her children, and binary_search below
  // requires it.
  std::sort(worn.begin(), worn.end());
  // Cells come after start (the catalogue fills the grids): until one exists there is nothing to mark.
  if (wornKnown_ && worn == worn_) return;
  std::vector<BodySmallItem*> cells = BodySmallItem::All();
  // Leaves wornKnown_ false on the first runs, so marking is tried again next frame. The flag
  // tells "never marked" from "wears nothing", as worn_ is empty in both cases.
  if (cells.empty()) return;
  for (BodySmallItem* cell : cells)
    if (cell->MyDataFormJson)
      cell->SetWorn(std::binary_search(worn.begin(), worn.end(), int(cell->MyDataFormJson->dressupID)));
  worn_ = std::move(worn);
  wornKnown_ = true;
}

namespace {
float Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  // Both sides are tested because two negative ones would multiply to a positive area: rectangles
  // apart by 5 and by 4 would otherwise overlap by 20.
  return w > 0 && h > 0 ? w * h : 0;
}
}  // namespace

// Works in two steps: an item is recorded as seen as soon as its cell is in view, but its badge
// stays up until the grid is closed, folded or changed for another.
void GridMarks::SeeNew() {
  PanelManager& panels = PanelManager::Instance();
  const BigEquipTypeID open = panels.currentType;
  CanvasGroup* group = nullptr;
  if (auto it = panels.EquipDic_Camvas.find(open); it != panels.EquipDic_Camvas.end()) group = it->second.get();
  const bool showing = group && group->alpha >= 0.99f && group->node()->activeInHierarchy() &&
                       !(folder && !folder->State);
  // Badges seen in a grid the player has left go.
  std::erase_if(seenShowing_, [&](const Ref<BodySmallItem>& ref) {
    BodySmallItem* cell = ref.get();
    if (!cell) return true;
    if (showing && cell->MyDataFormJson && cell->MyDataFormJson->BigEquipTypeID == open) return false;
    cell->SetNew(false);
    return true;
  });
  // A grid is laid out by the drawing after the frame it came up in: its cells stand where they show
  // from the next frame on.
  if (!showing || open != shownType_) {
    shownType_ = showing ? open : BigEquipTypeID::None;
    shownFrames_ = 0;
  }
  // The first showing frame counts to 1 and returns, the second counts to 2 and goes on. Another
  // tab starts the count again.
  if (!showing || ++shownFrames_ < 2) return;
  auto grid = DataManager::Instance().GridEquipToTransform.find(open);
  if (grid == DataManager::Instance().GridEquipToTransform.end() || !grid->second) return;
  auto* view = group->node()->GetComponent<RectTransform>();
  if (!view) return;
  const Rect seenThrough = view->screenRect();
  for (auto& child : grid->second->children()) {
    auto* cell = child->GetComponent<BodySmallItem>();
    // Skipping ids already recorded also keeps a cell from entering seenShowing_ twice.
    if (!cell || !cell->newShown() || !cell->MyDataFormJson || seen::Has(cell->MyDataFormJson->dressupID)) continue;
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    const Rect at = rt->screenRect();
    // Mostly in view.
    if (at.width <= 0 || Overlap(at, seenThrough) < 0.5f * at.width * at.height) continue;
    seen::Mark(cell->MyDataFormJson->dressupID);
    seenShowing_.push_back(Ref<BodySmallItem>(cell));
  }
}

namespace {
// The grid cell (or the Favourites tab's cell) under a screen point, and the item it stands for.
Component* CellAt(Vec2 where, BodySmallItem** item) {
  *item = nullptr;
  Graphic* hit = EventSystem::RaycastUI(where);
  if (!hit) return nullptr;
  if (auto* cell = hit->node()->GetComponentInParent<BodySmallItem>()) {
    *item = cell;
    return cell;
  }
  if (auto* proxy = hit->node()->GetComponentInParent<FavouriteCell>()) {
    *item = proxy->target.get();
    // A favourites cell whose item is gone counts as no cell, so no press starts on it.
    return *item ? proxy : nullptr;
  }
  return nullptr;
}

void Swallow(Component* pressed, bool value) {
  // A null pointer passes both casts without effect, so a pressed cell destroyed meanwhile needs
  // no test by the caller.
  if (auto* cell = dynamic_cast<BodySmallItem*>(pressed)) cell->SwallowNextClick(value);
  if (auto* proxy = dynamic_cast<FavouriteCell*>(pressed)) proxy->SwallowNextClick(value);
}

void ToggleFavourite(BodySmallItem* item) {
  if (item && item->MyDataFormJson) favourites::Toggle(item->MyDataFormJson->dressupID);
}
}  // namespace

void GridMarks::Presses() {
  const Vec2 where = Input::mousePosition();
  // A right-click marks at once.
  if (Input::GetMouseButtonDown(1)) {
    BodySmallItem* item = nullptr;
    if (CellAt(where, &item)) ToggleFavourite(item);
  }
  if (Input::GetMouseButtonDown(0)) {
    BodySmallItem* item = nullptr;
    pressed_ = Ref<Component>(CellAt(where, &item));
    pressedAt_ = Time::realtimeSinceStartup();
    pressedWhere_ = where;
    fired_ = false;
    return;
  }
  if (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0)) {
    // The release's click has been delivered (or there was none): the next one is a tap again.
    if (fired_) Swallow(pressed_.get(), false);
    pressed_.reset();
    fired_ = false;
    return;
  }
  Component* pressed = pressed_.get();
  if (!pressed || fired_) return;
  // The distance is straight-line: 9 across and 8 down is about 12.04 and ends the press. Moving
  // back does not revive it.
  if (std::hypot(where.x - pressedWhere_.x, where.y - pressedWhere_.y) > kStillWithin) {
    pressed_.reset();  // a scroll, not a press
    return;
  }
  if (Time::realtimeSinceStartup() - pressedAt_ < kLongPress) return;
  // One hold toggles once, however long it lasts.
  fired_ = true;
  BodySmallItem* item = nullptr;
  if (auto* cell = dynamic_cast<BodySmallItem*>(pressed)) item = cell;
  if (auto* proxy = dynamic_cast<FavouriteCell*>(pressed)) item = proxy->target.get();
  // Must come before the toggle: unmarking on the Favourites tab rebuilds its grid and destroys
  // the very cell that pressed points to.
  Swallow(pressed, true);
  ToggleFavourite(item);
}

Node* BuildTryOnBuy(Node* panel) {
  constexpr float kLock = 84;
  // The name is the last part of kTryOnBuyPath, so the two change together.
  Button* buy = PillButton(panel, {.name = "BuyTryOn",
                                   .label = N_("Buy"),
                                   .pos = {-40, 170},
                                   .size = {300, 124},
                                   .anchor = {1, 1},
                                   .textSize = style::text::kLabel,
                                   .iconRoom = kLock});
  // The lock says what she wears is not hers yet.
  Node* lock = Box(buy->node(), "Lock", {0, 0.5f}, {18, 4}, {kLock, kLock});
  // Takes no touches itself, so a tap on the lock reaches the pill.
  AddImage(lock, ui_art::Or("UI/Badge/lock", ui_art::Padlock(int(kLock))))->raycastTarget = false;
  buy->onClick.AddListener([] { OfferTryOn(); });
  // Starts hidden; GridMarks::LateUpdate shows it through buyPill while something is being tried
  // on.
  buy->node()->SetActive(false);
  return buy->node();
}

}  // namespace dressup
