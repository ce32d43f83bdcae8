#include "dressup/TryOn.h"

#include <map>
#include <memory>

#include "data/ConstNumber.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "dressup/BodyColorCtr.h"
#include "dressup/BodyItem.h"
#include "dressup/BodySmallItem.h"
#include "dressup/ClearDressup.h"
#include "platform/core/routines.h"
#include "shell/screen/AssetsManager.h"
#include "shell/screen/BGCtr.h"
#include "shell/screen/PlayerManager.h"
#include "shell/ui/Confirm.h"

using namespace platform;

namespace dressup {
namespace {

// The key of the backdrop among the layer slots (a backdrop is no layer).
constexpr int kBackdropSlot = -100000;

// What a try-on covered when it went on, by layer slot: the record that was there and the cell that
// was selected for it, so taking the try-on off puts both back.
struct Covered {
  BodyJsonObjectPtr record;
  Ref<Component> cell;
};
std::map<int, Covered>& CoveredBySlot() {
  static std::map<int, Covered> covered;
  return covered;
}

Ref<Confirm>& Question() {
  static Ref<Confirm> question;
  return question;
}

Node* Her() {
  return PlayerManager::Instance ? PlayerManager::Instance->PlayerTransform.get() : nullptr;
}

bool IsBackdrop(const BodyJsonObject& record) {
  return record.BigEquipTypeID == BigEquipTypeID::背景;
}

// Her layer that holds a layer slot, if any.
Node* LayerFor(Node* her, std::int16_t slot, int* index = nullptr) {
  if (!her) return nullptr;
  const int count = her->childCount();
  for (int i = 0; i < count; ++i) {
    Node* child = her->GetChild(i);
    if (child->destroyPending()) continue;
    BodyItem* item = child->GetComponent<BodyItem>();
    if (item && item->myJsonObject && item->myJsonObject->SmallEquipType == slot) {
      if (index) *index = i;
      return child;
    }
  }
  return nullptr;
}

BodyJsonObjectPtr Backdrop() {
  BGCtr* bg = BGCtr::_instance;
  return bg && bg->CurrentBGJsonObject && bg->CurrentBGJsonObject->dressupID != 0 ? bg->CurrentBGJsonObject
                                                                                  : nullptr;
}

void Wear(const BodyJsonObjectPtr& record) {
  if (Node* her = Her(); her && record)
    EventManager::Instance().CreateBodyItemAtTransform(record, her, false);
}

// The cell selected for a slot gives way to what now covers it (without wearing or taking off).
void UnselectSlot(std::int16_t slot, BodySmallItem* except) {
  auto& conflicts = DataManager::Instance().BodyGridChongTu();
  if (auto it = conflicts.find(slot); it != conflicts.end() && it->second && it->second.get() != except)
    if (auto* cell = it->second.As<BodySmallItem>().get()) cell->SetSelected(false);
}

// A record from the catalogue by id (the defaults of the fixed layers).
BodyJsonObjectPtr Catalogue(int id) {
  if (auto* record = DataManager::Instance().BodyJson().TryGet(id)) return *record;
  return nullptr;
}

// Takes off the try-on that holds a slot: what it covered comes back, else the layer goes or shows its
// default.
void Uncover(const BodyJsonObjectPtr& tryOn) {
  Node* her = Her();
  if (!her || !tryOn) return;
  const int key = IsBackdrop(*tryOn) ? kBackdropSlot : tryOn->SmallEquipType;
  auto& covered = CoveredBySlot();
  Covered was;
  if (auto it = covered.find(key); it != covered.end()) {
    was = it->second;
    covered.erase(it);
  }
  if (BodySmallItem* cell = BodySmallItem::ForId(tryOn->dressupID)) cell->SetSelected(false);
  if (was.record && !IsTryOn(was.record)) {
    Wear(was.record);
    if (auto* cell = was.cell.As<BodySmallItem>().get()) cell->SetSelected(true);
    return;
  }
  if (IsBackdrop(*tryOn)) {
    if (BGCtr::_instance) BGCtr::_instance->SetBodyDefaultBG();
    return;
  }
  int index = -1;
  Node* layer = LayerFor(her, tryOn->SmallEquipType, &index);
  if (!layer) return;
  if (index >= ClearDressup::kFixedLayers) {
    Destroy(layer);
    return;
  }
  // A fixed layer stays: it shows its default again.
  switch (tryOn->BigEquipTypeID) {
    case BigEquipTypeID::刘海:
      Wear(Catalogue(ConstNumber::DefaultFrontHairID));
      return;
    case BigEquipTypeID::后头发:
      Wear(Catalogue(ConstNumber::DefaultBackHairID));
      return;
    default:
      break;
  }
  if (BodyColorCtr* ctr = layer->GetComponent<BodyColorCtr>()) {
    // The coat layer: see-through, as the clear button leaves it.
    ctr->ChangeColor(BigEquipTypeID::外套, ConstNumber::ClearHand, false);
    return;
  }
  // Any other fixed layer (her face): the first item of its slot that is hers.
  for (BodySmallItem* cell : BodySmallItem::All())
    if (cell->MyDataFormJson && !cell->locked() &&
        cell->MyDataFormJson->SmallEquipType == tryOn->SmallEquipType) {
      Wear(cell->MyDataFormJson);
      return;
    }
}

Routine AfterAFrame(std::function<void()> then) {
  co_await NextFrame{};
  if (then) then();
}

}  // namespace

bool CanBeTriedOn(const BodyJsonObjectPtr& record) {
  return record && record->BigEquipTypeID != BigEquipTypeID::字体 &&
         record->BigEquipTypeID != BigEquipTypeID::None;
}

bool WornOnHer(const BodyJsonObjectPtr& record) {
  if (!record) return false;
  if (IsBackdrop(*record)) {
    BodyJsonObjectPtr bg = Backdrop();
    return bg && bg->dressupID == record->dressupID;
  }
  Node* layer = LayerFor(Her(), record->SmallEquipType);
  BodyItem* item = layer ? layer->GetComponent<BodyItem>() : nullptr;
  return item && item->myJsonObject && item->myJsonObject->dressupID == record->dressupID;
}

bool IsTryOn(const BodyJsonObjectPtr& record) {
  if (!record) return false;
  BodySmallItem* cell = BodySmallItem::ForId(record->dressupID);
  return cell && cell->locked();
}

std::vector<BodySmallItem*> TryOnsWorn() {
  std::vector<BodySmallItem*> out;
  if (Node* her = Her())
    for (auto& child : her->children()) {
      if (child->destroyPending()) continue;
      BodyItem* item = child->GetComponent<BodyItem>();
      if (!item || !item->myJsonObject) continue;
      if (BodySmallItem* cell = BodySmallItem::ForId(item->myJsonObject->dressupID); cell && cell->locked())
        out.push_back(cell);
    }
  if (BodyJsonObjectPtr bg = Backdrop())
    if (BodySmallItem* cell = BodySmallItem::ForId(bg->dressupID); cell && cell->locked())
      out.push_back(cell);
  return out;
}

void PutOnTryOn(BodySmallItem* cell) {
  Node* her = Her();
  if (!cell || !her || !CanBeTriedOn(cell->MyDataFormJson)) return;
  const BodyJsonObjectPtr& record = cell->MyDataFormJson;
  auto& covered = CoveredBySlot();
  if (IsBackdrop(*record)) {
    BodyJsonObjectPtr bg = Backdrop();
    // Over another try-on, what that one covered is what comes back.
    if (!bg || !IsTryOn(bg)) covered[kBackdropSlot] = {bg, nullptr};
  } else {
    const std::int16_t slot = record->SmallEquipType;
    Node* layer = LayerFor(her, slot);
    BodyItem* item = layer ? layer->GetComponent<BodyItem>() : nullptr;
    BodyJsonObjectPtr was = item ? item->myJsonObject : nullptr;
    if (!was || !IsTryOn(was)) {
      auto& conflicts = DataManager::Instance().BodyGridChongTu();
      auto it = conflicts.find(slot);
      covered[slot] = {was, it != conflicts.end() ? it->second : Ref<Component>()};
    }
    UnselectSlot(slot, cell);
  }
  Wear(record);
}

void TakeOffTryOn(BodySmallItem* cell) {
  if (cell && cell->locked() && WornOnHer(cell->MyDataFormJson)) Uncover(cell->MyDataFormJson);
}

void TakeOffTryOns() {
  for (BodySmallItem* cell : TryOnsWorn()) TakeOffTryOn(cell);
}

void PutOnBought(BodySmallItem* cell) {
  if (!cell || !cell->MyDataFormJson) return;
  const BodyJsonObjectPtr& record = cell->MyDataFormJson;
  CoveredBySlot().erase(IsBackdrop(*record) ? kBackdropSlot : int(record->SmallEquipType));
  if (!CanBeTriedOn(record) || WornOnHer(record)) return;
  if (!IsBackdrop(*record)) UnselectSlot(record->SmallEquipType, cell);
  Wear(record);
}

void OfferTryOn() {
  std::vector<BodySmallItem*> tryOns = TryOnsWorn();
  // A locked cell's tap is its offer.
  if (!tryOns.empty()) tryOns.back()->OnClickButton();
}

void SettleTryOns(std::function<void()> then) {
  std::vector<BodySmallItem*> tryOns = TryOnsWorn();
  if (tryOns.empty()) {
    if (then) then();
    return;
  }
  Confirm* question = Question().get();
  if (!question || !question->node()->activeInHierarchy()) {
    // Nothing to ask with: they come off, as the safe answer.
    TakeOffTryOns();
    if (PlayerManager* host = PlayerManager::Instance)
      host->StartCoroutine(AfterAFrame(std::move(then)));
    else if (then)
      then();
    return;
  }
  question->node()->SetAsLastSibling();
  Ref<Component> ask(question);
  question->Ask(
      kTryOnTitle, kTryOnLine, N_("Buy"), N_("Take off"),
      [] {
        std::vector<BodySmallItem*> now = TryOnsWorn();
        if (!now.empty()) now.front()->OnClickButton();
      },
      [then = std::move(then), ask] {
        TakeOffTryOns();
        // The layers taken off go at the end of this frame; what is kept is read after that.
        if (Component* host = ask.get())
          host->StartCoroutine(AfterAFrame(then));
        else if (then)
          then();
      });
}

void DropTryOns(std::vector<BodyJsonObjectPtr>& outfit) {
  std::erase_if(outfit, [](const BodyJsonObjectPtr& record) { return IsTryOn(record); });
}

Confirm* BuildTryOnQuestion(Node* canvas) {
  Confirm* question = Confirm::Build(
      canvas, {.name = "TryOnQuestion", .titled = true, .tapBesideCancels = false, .sceneQuestion = false});
  Question() = Ref<Confirm>(question);
  // A new scene: nothing of the last one's try-ons is covered any more.
  CoveredBySlot().clear();
  return question;
}

}  // namespace dressup
