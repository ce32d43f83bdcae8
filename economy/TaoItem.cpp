/*
 * Runs a suit cell from offer to ownership. A tap goes to OfferAction, which hands the cell to the
 * purchase as an IBuyBase, or to RateAction, which waits for the player's return from the store
 * page; both routes end in Grant. The bought list decides ownership, while isBought is each cell's
 * own copy of the answer, spread to the other cells of the suit through the shared Cells list. The
 * record has to be set before Start, and the suit is stored before any cell shows it as bought.
 */
#include "economy/TaoItem.h"

#include <algorithm>

#include "data/ConstNumber.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "data/JsonManager.h"
#include "economy/BuySuit.h"
#include "economy/PayController.h"
#include "economy/SuitThumbs.h"
#include "platform/host/android.h"
#include "platform/io/log.h"
#include "platform/core/routines.h"
#include "platform/io/i18n.h"
#include "platform/ui/translated.h"
#include "shell/screen/EventContent.h"
#include "shell/screen/FireBasemgr.h"
#include "shell/screen/PlayerManager.h"
#include "shell/screen/ReturnButton.h"
#include "shell/screen/SmallTools.h"

using namespace platform;

namespace {

constexpr const char* kSuitPictures = "SoureImage/tao/";

// Takes the untranslated text: the fallback translates it here, while SmallTools receives it as it
// stands.
void Toast(const std::string& message, int time) {
  if (SmallTools::_instance)
    SmallTools::_instance->ShowToast(message, time);
  else
    Toasts::Show(i18n::Tr(message), time);
}

}  // namespace

std::vector<TaoItem*>& TaoItem::Cells() {
  static std::vector<TaoItem*> cells;
  return cells;
}

// A cell that never awoke is not in the list, and the erase then removes nothing.
TaoItem::~TaoItem() {
  auto& cells = Cells();
  cells.erase(std::remove(cells.begin(), cells.end(), this), cells.end());
}

void TaoItem::Awake() {
  Cells().push_back(this);
}

bool TaoItem::IsRateSuit() const {
  return myTaoJsonObject && myTaoJsonObject->packageId == ConstNumber::RateSuit;
}

bool TaoItem::Owned(int packageId) {
  for (const auto& suit : DataManager::Instance().AlreadyTao())
    if (suit && suit->packageId == packageId) return true;
  return false;
}

// Without a record no tap listener is attached, and since Start runs once, a record set later
// would leave the button without an action.
void TaoItem::Start() {
  if (!myTaoJsonObject) return;
  if (IsRateSuit()) {
    if (Node* label = node()->Find("BG/Button/Text"))
      if (auto* t = label->GetComponent<Text>()) ShowTranslated(t, "Comment");
    if (button) button->onClick.AddListener([this] { RateAction(); });
  } else if (button) {
    button->onClick.AddListener([this] { OfferAction(); });
  }
  Node* single = node()->Find("single");
  if (!myTaoJsonObject->isShowIcon) {
    if (single) single->SetActive(false);
  } else {
    singlesImage = economy::FillSuitThumbs(single, *myTaoJsonObject);
  }
  if (surprise) surprise->SetActive(!myTaoJsonObject->isShowIcon);
  if (caption) {
    const auto& group = myTaoJsonObject->group;
    // A group with 5 item ids reads "Outfit set of 5"; a missing group or list counts as 0.
    const std::size_t pieces = group && group->itemId ? group->itemId->size() : 0;
    const bool room = myTaoJsonObject->dressType == 1;
    // The cell may have been marked bought before Start ran, so the caption looks at isBought.
    if (IsRateSuit())
      ShowTranslated(caption.get(), isBought ? N_("Thanks for your review!") : N_("Free for a review!"));
    else
      ShowComposed(caption.get(), [room, pieces] {
        return i18n::Fill(room ? i18n::TrN("Room set of {n}", "Room set of {n}", long(pieces))
                               : i18n::TrN("Outfit set of {n}", "Outfit set of {n}", long(pieces)),
                          {{"n", std::to_string(pieces)}});
      });
  }
}

void TaoItem::SetImage(const std::shared_ptr<Sprite>& sprite) {
  if (childImage) childImage->sprite = sprite;
  // The template puts the gold icon at child 1, so a diamond suit swaps it here. This reads the
  // record, so SetRecord has to come before SetImage.
  if (myTaoJsonObject && myTaoJsonObject->isDiamond && button && button->node()->childCount() > 1)
    if (auto* icon = button->node()->GetChild(1)->GetComponent<Image>()) icon->sprite = diamondicon;
}

void TaoItem::SetText(const std::string& price) {
  if (text) text->text(price);
}

void TaoItem::SetNewImage(bool state) {
  if (newImage) newImage->enabled(state);
  if (newLabel) newLabel->enabled(state);
}

namespace {
// The control beside the buy button (the first child of its parent): wear-all, or "Owned" when off.
void ShowWearControl(const Ref<Button>& buy, bool wearable) {
  if (!buy) return;
  // The buy button is hidden before the checks below, so it goes even if there is no wear control
  // to take its place.
  buy->node()->SetActive(false);
  Node* row = buy->node()->parent();
  if (!row || row->childCount() == 0) return;
  Node* wear = row->GetChild(0);
  // Child 0 is the wear-all button only when it was added before the buy button, as BuildSuitCell
  // does; if the buy button itself comes first, it must not be shown again.
  if (wear == buy->node()) return;
  wear->SetActive(true);
  if (auto* b = wear->GetComponent<Button>()) b->interactable = wearable;
  if (Node* label = wear->Find("Text"))
    if (auto* t = label->GetComponent<Text>()) ShowTranslated(t, wearable ? N_("Wear all") : N_("Owned"));
  // Icon and Check lie on the same spot of the button, so exactly one of them is active.
  if (Node* icon = wear->Find("Icon")) icon->SetActive(wearable);
  if (Node* check = wear->Find("Check")) check->SetActive(!wearable);
}
}  // namespace

void TaoItem::SetButtonEnable() {
  // WearAll asks bought() before it dresses the character, so this flag also opens that button's
  // action.
  isBought = true;
  ShowWearControl(button, true);
}

void TaoItem::WearAllButton() {
  isBought = true;
  ShowWearControl(button, false);
}

// Safe to repeat on a cell already shown as bought, since it sets the same state again.
void TaoItem::ShowBought() {
  if (!myTaoJsonObject) return;
  if (caption && IsRateSuit()) ShowTranslated(caption.get(), "Thanks for your review!");
  if (myTaoJsonObject->isDressup)
    SetButtonEnable();
  else
    WearAllButton();
}

void TaoItem::OfferAction() {
  if (!myTaoJsonObject || isBought) return;
  // Bought through another cell of the same suit: never offered (or charged) again.
  if (Owned(myTaoJsonObject->packageId)) {
    ShowBought();
    return;
  }
  PayController* pay = PayController::_instance;
  if (pay)
    if (ReturnButton* decline = pay->NoBuyReturn()) decline->Register();
  // The cell passes itself along, so the purchase can ask it for the order and report the result
  // to it.
  EventManager::Instance().OnClickPayGrid(myTaoJsonObject->price, this);
}

void TaoItem::RateAction() {
  if (!myTaoJsonObject || isBought) return;
  if (Owned(myTaoJsonObject->packageId)) {
    ShowBought();
    return;
  }
  // One trip per tap: a second tap while the store page is still coming up opens no second page.
  const double now = Time::realtimeSinceStartup();
  // After a tap at 10.0 s, one at 10.6 is ignored and one at 11.2 goes through: ignored taps do
  // not move lastRateTap, so quick tapping cannot extend the wait.
  if (lastRateTap >= 0 && now - lastRateTap < kRateTapGap) return;
  lastRateTap = now;
  SmallTools* tools = SmallTools::_instance;
  // The delegate holds a Ref, which turns null when the cell is destroyed, so a return after that
  // grants nothing. Without SmallTools there is no return check, and so no reward.
  if (tools)
    tools->backDelegate = [self = Ref<TaoItem>(this)](float exitTime) {
      if (self) self->GoodOrBad(exitTime);
    };
  const bool opened = PlayerManager::Instance && PlayerManager::Instance->OnClickOpenStore();
  if (!opened) {
    // Nothing to come back from: the reward waits for a trip that really happens.
    if (tools) tools->backDelegate = nullptr;
    Toast(kNoStoreToast, 1);
    return;
  }
  FireBasemgr::Instance().FirebaseEvnet(EventContent::Remain_Rate, FireBaseEventType::Once);
}

void TaoItem::GoodOrBad(float exitTime) {
  // Being away for exactly RateTime is not enough.
  if (exitTime > EventContent::RateTime) Grant(/*paid=*/false);
}

CoinType TaoItem::BuyType() {
  return myTaoJsonObject && myTaoJsonObject->isDiamond ? CoinType::Diamond : CoinType::Gold;
}

void TaoItem::OnClickBuySucceed() {
  Grant(/*paid=*/true);
}

// Leaves isBought false, so the suit can be offered again; it only takes the step back that the
// Android back button would.
void TaoItem::OnClickBuyFile() {
  EventManager::Instance().OnAndroidReturn();
}

std::shared_ptr<Sprite> TaoItem::GetMySprite() {
  if (!myTaoJsonObject) return nullptr;
  return LoadSprite(kSuitPictures + std::to_string(myTaoJsonObject->packageId) + "img");
}

// More than a getter: asking for the scale also switches on the BuySuit preview and fills it with
// this suit. The returned size is the same with or without a preview.
Vec2 TaoItem::GetScale() {
  if (BuySuit* preview = BuySuit::_instance) {
    preview->SetActiv(true);
    if (myTaoJsonObject) preview->SetSingle(myTaoJsonObject);
  }
  return {4, 2};
}

void TaoItem::FillOrder(PurchaseOrder& order) {
  if (!myTaoJsonObject) return;
  order.kind = Purchase::kSuit;
  order.id = myTaoJsonObject->packageId;
  // Captures the record and not the cell, so the step does not depend on the cell still being
  // there. A SaveFileError from the write is not caught here and reaches the code that runs the
  // step.
  order.store = [suit = myTaoJsonObject] {
    // Owned already (another cell of the suit): nothing new to store, so nothing is charged.
    if (Owned(suit->packageId)) return false;
    JsonManager::WriteTaoJson(suit);
    return true;
  };
}

bool TaoItem::Record() {
  // Needs a record, which Grant has checked. For a paid suit this is the usual way out, as the
  // order's store step has already written it.
  if (Owned(myTaoJsonObject->packageId)) return true;
  try {
    JsonManager::WriteTaoJson(myTaoJsonObject);
    return true;
  } catch (const SaveFileError& e) {
    LogError() << "suit " << myTaoJsonObject->packageId << " not granted: " << e.what();
    return false;
  }
}

void TaoItem::Grant(bool paid) {
  if (!myTaoJsonObject || isBought) return;
  const int packageId = myTaoJsonObject->packageId;
  // Compares package ids, because several cells can show the same suit. ShowBought sets isBought
  // on each of them, which makes a later Grant from any of them return at once.
  auto showBoughtEverywhere = [packageId] {
    for (TaoItem* cell : Cells())
      if (cell->myTaoJsonObject && cell->myTaoJsonObject->packageId == packageId) cell->ShowBought();
  };
  // A suit owned already is never granted twice: its members are in the grids from before.
  if (!paid && Owned(packageId)) {
    // Only the unpaid route may stop here: a purchase has already put the suit in the bought list,
    // and stopping would leave its members out of the grids.
    showBoughtEverywhere();
    return;
  }
  // A paid suit was stored before it was charged; the rate suit is stored here.
  if (!Record()) {
    // No cell has been marked yet, so isBought is still false and the player can try again.
    Toast(kNotSavedToast, 1);
    return;
  }
  if (!paid) {
    // The success panel comes up over whatever is open; its entry is the one Good pops and pushes back.
    if (PayController* pay = PayController::_instance) {
      if (ReturnButton* back = pay->SuccessReturn()) back->Register();
      pay->Good(this);
    }
  }
  showBoughtEverywhere();
  JsonManager::CreateSuitMemberCells(*myTaoJsonObject);
  const char* prefix =
      myTaoJsonObject->dressType == 1 ? EventContent::PopularProduct_Room : EventContent::PopularProduct_Suit;
  // The event name ends in the package id: suit 7 is reported as the prefix followed by "_7".
  FireBasemgr::Instance().FirebaseEvnet(std::string(prefix) + "_" + std::to_string(packageId));
}

void TaoItem::DumpFields(FieldWriter& w) const {
  // Writes 0 for a cell that has no record.
  w.Number("packageId", myTaoJsonObject ? myTaoJsonObject->packageId : 0);
  w.Bool("bought", isBought);
}
