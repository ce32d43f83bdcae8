/*
 * Takes snapshots of a character's look, compares them to notice changes, and writes an older one
 * back. LateUpdate runs Observe, which sets the current look against the step at cursor_: a
 * player's change adds a step and discards the redo tail, while another change replaces the
 * current step. Undo and Redo go through Show, which applies a stored step and moves the cursor.
 * cause_ remembers that a change is the player's, and hold_ postpones the reading. Update maps
 * shortcuts to presses of the same buttons.
 */
#include "dressup/OutfitHistory.h"

#include <algorithm>

#include "data/DataManager.h"
#include "shell/screen/BGCtr.h"
#include "dressup/BodyColorCtr.h"
#include "dressup/BodyItem.h"
#include "dressup/BodySmallItem.h"
#include "dressup/ClearDressup.h"
#include "dressup/ClothColorCtr.h"
#include "platform/device/input.h"
#include "platform/io/log.h"

using namespace platform;

namespace dressup {

namespace {

SpriteRenderer* Overlay(Node* layer, int index) {
  Node* child = layer->GetChild(index);
  return child ? child->GetComponent<SpriteRenderer>() : nullptr;
}

// The layers that count: every child with a BodyItem that is not about to go.
std::vector<Node*> LiveLayers(Node* character) {
  std::vector<Node*> out;
  // A layer waiting to be destroyed is still among the children; counting it would record a piece
  // that is already coming off.
  for (auto& child : character->children())
    if (!child->destroyPending() && child->GetComponent<BodyItem>()) out.push_back(child.get());
  return out;
}

}  // namespace

bool OutfitState::operator==(const OutfitState& other) const {
  if (layers != other.layers || colours != other.colours || background != other.background || backgroundSprite != other.backgroundSprite ||
      selected.size() != other.selected.size())
    return false;
  // The sizes were compared above, so one index fits both lists. Cells compare by identity and
  // position, so the same cells in another order make a different state.
  for (size_t i = 0; i < selected.size(); ++i)
    if (selected[i].first != other.selected[i].first || selected[i].second.get() != other.selected[i].second.get())
      return false;
  return true;
}

OutfitState ReadOutfit(Node* character) {
  OutfitState s;
  // Without a character the state stays empty, background and selected cells included.
  if (!character) return s;
  for (Node* layer : LiveLayers(character)) {
    LayerState l;
    auto* item = layer->GetComponent<BodyItem>();
    l.record = item->myJsonObject;
    if (auto* r = layer->GetComponent<SpriteRenderer>()) {
      l.sprite = r->sprite;
      l.order = r->sortingOrder;
      l.color = r->color;
    }
    auto* ctr = layer->GetComponent<BodyColorCtr>();
    // A layer without a controller or without both overlays keeps the default tint fields, so
    // these compare equal from one reading to the next.
    if (ctr || layer->GetComponent<ClothColorCtr>()) {
      SpriteRenderer* tint = Overlay(layer, 0);
      SpriteRenderer* line = Overlay(layer, 1);
      if (tint && line) {
        l.tintable = true;
        l.tintSprite = tint->sprite;
        l.tintOrder = tint->sortingOrder;
        l.tintColor = tint->color;
        l.lineSprite = line->sprite;
        l.lineOrder = line->sortingOrder;
        l.lineColor = line->color;
        if (ctr) l.controllerColor = ctr->changeColorValue();
      }
    }
    s.layers.push_back(std::move(l));
  }
  // Layers hold just a pointer to their record, and a tint changes the record behind it. Copying
  // the values lets two snapshots differ and lets the older one be restored: if tintId goes from
  // 18 to 5, the earlier step still says 18.
  auto colour = [&](const BodyJsonObjectPtr& r) {
    if (r) s.colours.push_back({r, r->colorId, r->colorR, r->colorG, r->colorB, r->tintId});
  };
  for (auto& [id, record] : DataManager::Instance().BodyJson()) colour(record);
  // Records restored from a save file, and the ones the fixed layers start with, are the layers' own.
  for (auto& l : s.layers) {
    if (!l.record) continue;
    // A worn record that is the catalogue's own object was added by the loop above. One with the
    // same id but a different object, or with no catalogue entry, is added here, which avoids
    // listing a record twice.
    auto* shared = DataManager::Instance().BodyJson().TryGet(l.record->dressupID);
    if (!shared || shared->get() != l.record.get()) colour(l.record);
  }
  if (BGCtr* bg = BGCtr::_instance) {
    s.background = bg->CurrentBGJsonObject;
    if (bg->bodyBgSprite) s.backgroundSprite = bg->bodyBgSprite->sprite;
  }
  for (auto& [slot, cell] : DataManager::Instance().BodyGridChongTu())
    if (cell) s.selected.emplace_back(slot, cell.As<BodySmallItem>());
  return s;
}

void ApplyOutfit(Node* character, const OutfitState& state) {
  if (!character) return;
  // Layers are matched by position. With three live layers and five stored, the first three are
  // overwritten and two are created; with five live and three stored, the last two are removed
  // unless they are fixed ones.
  std::vector<Node*> live = LiveLayers(character);
  for (size_t i = 0; i < state.layers.size(); ++i) {
    const LayerState& l = state.layers[i];
    Node* layer = i < live.size() ? live[i] : nullptr;
    if (!layer) {
      layer = Templates::Instantiate("Prefabs/BodyItem", character);
      if (!layer) {
        LogError() << "the worn-layer template is missing";
        return;
      }
      layer->localScale({1, 1, 1});
      layer->localPosition({0, 0, 0});
    }
    layer->GetComponent<BodyItem>()->myJsonObject = l.record;
    if (auto* r = layer->GetComponent<SpriteRenderer>()) {
      r->sprite = l.sprite;
      r->sortingOrder = l.order;
      r->color = l.color;
    }
    if (!l.tintable) continue;
    auto* ctr = layer->GetComponent<BodyColorCtr>();
    SpriteRenderer* tint = Overlay(layer, 0);
    SpriteRenderer* line = Overlay(layer, 1);
    if ((!ctr && !layer->GetComponent<ClothColorCtr>()) || !tint || !line) continue;
    tint->sprite = l.tintSprite;
    tint->sortingOrder = l.tintOrder;
    tint->color = l.tintColor;
    line->sprite = l.lineSprite;
    line->sortingOrder = l.lineOrder;
    line->color = l.lineColor;
    // The controller keeps a colour value of its own, which ReadOutfit also captures; restoring
    // the overlays alone would leave the two out of step.
    if (ctr) ctr->RestoreColorValue(l.controllerColor);
  }
  // This covers records that are not worn at the moment as well, so a piece put on later shows the
  // colour it had at this step.
  for (const RecordColour& c : state.colours) {
    c.record->colorId = c.colorId;
    c.record->colorR = c.colorR;
    c.record->colorG = c.colorG;
    c.record->colorB = c.colorB;
    c.record->tintId = c.tintId;
  }
  // Layers the outfit did not have go; the fixed ones stay whatever happens.
  for (size_t i = state.layers.size(); i < live.size(); ++i)
    if (live[i]->GetSiblingIndex() >= ClearDressup::kFixedLayers) Destroy(live[i]);

  if (BGCtr* bg = BGCtr::_instance; bg && state.background) bg->ChangeBodyBG(state.backgroundSprite, state.background);

  auto& conflicts = DataManager::Instance().BodyGridChongTu();
  // The cells are copied out first so that no SetSelected call runs while the map is being walked.
  std::vector<Ref<BodySmallItem>> shown;
  for (auto& [slot, cell] : conflicts) shown.push_back(cell.As<BodySmallItem>());
  for (auto& cell : shown) {
    if (!cell) continue;
    bool keep = std::any_of(state.selected.begin(), state.selected.end(),
                            [&](const auto& s) { return s.second.get() == cell.get(); });
    // Deselecting comes before the selecting loop below, so it cannot undo what that loop sets.
    if (!keep) cell->SetSelected(false);
  }
  for (auto& [slot, cell] : state.selected)
    if (cell) cell->SetSelected(true);
}

// ---------------------------------------------------------------- OutfitHistory

OutfitHistory* OutfitHistory::_instance = nullptr;

namespace {

// A key does what its button does, and only when the player could press that button now: shown,
// enabled and not covered by a panel.
bool Reachable(Button* button) {
  if (!button || !button->isActiveAndEnabled() || !button->interactable) return false;
  auto* rect = button->node()->GetComponent<RectTransform>();
  if (!rect) return false;
  Vec3 c[4];
  rect->GetWorldCorners(c);
  // Corners 0 and 2 are diagonally opposite, so their average is the centre: (10, 20) and (30, 60)
  // give (20, 40).
  Vec3 mid{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f, 0};
  Canvas* canvas = button->node()->GetComponentInParent<Canvas>();
  const Camera* camera = canvas ? canvas->camera() : Camera::main();
  if (!camera) return false;
  Vec3 screen = camera->WorldToScreenPoint(mid);
  // The graphic hit at the centre may be a label inside the button, so its ancestors are searched
  // for the button's node. A panel lying on top has other ancestors and makes the test fail.
  Graphic* hit = EventSystem::RaycastUI({screen.x, screen.y});
  for (Node* n = hit ? hit->node() : nullptr; n; n = n->parent())
    if (n == button->node()) return true;
  return false;
}

void Press(Button* button) {
  if (Reachable(button)) button->onClick.Invoke();
}

}  // namespace

OutfitHistory::~OutfitHistory() {
  if (_instance == this) _instance = nullptr;
}

void OutfitHistory::Awake() {
  _instance = this;
  if (undoButton) undoButton->onClick.AddListener([this] { Undo(); });
  if (redoButton) redoButton->onClick.AddListener([this] { Redo(); });
  RefreshButtons();
}

void OutfitHistory::HoldThroughNextFrame() {
  // A count of 1 makes one Observe pass skip its reading. What is cleared in this frame and what
  // is put on in the next are then read together, as one step.
  if (_instance) _instance->hold_ = 1;
}

void OutfitHistory::MarkPlayerChange() {
  if (_instance) _instance->cause_ = true;
}

void OutfitHistory::Update() {
  // Typing into the text sticker keeps its letters.
  if (EventSystem::focused()) return;
  if (Input::GetShortcutDown(KeyCode::Z, true, false)) {
    Press(undoButton.get());
  } else if (Input::GetShortcutDown(KeyCode::Z, true, true) || Input::GetShortcutDown(KeyCode::Y, true, false)) {
    Press(redoButton.get());
  } else if (Input::GetShortcutDown(KeyCode::R, false, false)) {
    Press(surpriseButton.get());
  }
}

void OutfitHistory::LateUpdate() {
  Observe();
}

void OutfitHistory::Observe() {
  // The release counts as well as the press, since a button's click normally fires on release.
  // Input counts whether or not it had anything to do with the outfit.
  const bool acted = Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) || Input::anyKeyDown();
  if (hold_ > 0) {
    --hold_;
    // Input seen during the hold is carried over, because the frame that finally reads the change
    // may have none of its own.
    cause_ = cause_ || acted;
    return;
  }
  const bool players = acted || cause_;
  // Cleared at each reading even if nothing changed; otherwise an old mark would credit the player
  // with a later change by the game.
  cause_ = false;
  OutfitState now = ReadOutfit(character.get());
  if (steps_.empty()) {
    // The first reading is the base: with the cursor at 0 there is nothing to undo.
    steps_.push_back(std::move(now));
    cursor_ = 0;
    RefreshButtons();
    return;
  }
  if (now == steps_[cursor_]) return;
  if (!players) {
    // The game's own changes (the outfit of slot 1 at start, the hair-tint reset) are where the history
    // begins, not steps to undo.
    steps_[cursor_] = std::move(now);
    return;
  }
  // A new change after an undo ends the redo branch. With five steps and the cursor at 2, three
  // steps remain, the new one becomes the fourth and the cursor moves to 3.
  steps_.resize(cursor_ + 1);
  steps_.push_back(std::move(now));
  ++cursor_;
  if (static_cast<int>(steps_.size()) > kMaxSteps) {
    // With step 101 added, the oldest goes and the cursor drops from 100 to 99, still on the
    // newest step.
    steps_.erase(steps_.begin());
    --cursor_;
  }
  RefreshButtons();
}

bool OutfitHistory::Undo() {
  if (!canUndo()) return false;
  Show(cursor_ - 1);
  return true;
}

bool OutfitHistory::Redo() {
  if (!canRedo()) return false;
  Show(cursor_ + 1);
  return true;
}

void OutfitHistory::Show(int index) {
  // The index must be valid, which canUndo and canRedo ensure for the two callers. The click that
  // led here counts as player input in Observe, so it is the match between the applied outfit and
  // steps_[cursor_] that keeps an undo from becoming a new step.
  ApplyOutfit(character.get(), steps_[index]);
  cursor_ = index;
  hold_ = 0;
  cause_ = false;
  RefreshButtons();
}

void OutfitHistory::RefreshButtons() {
  // Reachable tests interactable too, so this also switches the keyboard shortcuts on and off.
  if (undoButton) undoButton->interactable = canUndo();
  if (redoButton) redoButton->interactable = canRedo();
}

}  // namespace dressup
