/*
 * Takes one outfit slot through start-up, taps and purchase. The selected slot in DataManager
 * steers it: while it is -1 each slot loads its own file, and later only the chosen one reloads. A
 * tap on an open slot sets that selection first, then runs UpdateFun, which starts UpdateBody to
 * reload the file and dress the character from it. A tap on a locked slot can only start a
 * purchase, whose outcome comes back through the IBuyBase methods.
 */
#include "saves/SaveItem.h"

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "data/JsonManager.h"
#include "platform/io/log.h"
#include "saves/Ports.h"
#include "saves/SavePreview.h"
#include "saves/SelectBodySave.h"
#include "saves/SlotList.h"
#include "shell/screen/BGCtr.h"
#include "shell/screen/PlayerManager.h"
#include "shell/screen/ReturnButton.h"

using namespace platform;

void SaveItem::Start() {
  // The first slot to start with a given number claims it. A duplicate leaves before it subscribes
  // or listens for taps.
  auto& previews = DataManager::Instance().SaveIDAndTargetTransform();
  if (previews.count(saveID)) {
    LogError() << "outfit slot " << saveID << " is in the scene twice; the second one stays inert";
    return;
  }
  previews[saveID] = TargetRenderTextureTransform;

  button = node()->GetComponent<Button>();
  EventManager::Instance().SaveBodyJsonEvent.Subscribe(this, &SaveItem::Init);
  if (Node* child = node()->GetChild(0)) sprite = child->GetComponent<Image>();
  player = node()->GetChild(1);
  if (button) button->onClick.AddListener([this] { OnClickButton(); });

  // No slot is selected yet: every slot shows its own outfit.
  Init(saveID);
  // The catalogue settles meanwhile; the slots take no taps until then.
  node()->SetActive(false);
  // This timer has to fire while the node is inactive, because WaitInit is what turns the node on
  // again.
  Invoke("WaitInit", 0.3f, [this] { WaitInit(); });
}

void SaveItem::WaitInit() {
  DataManager& store = DataManager::Instance();
  if (store.SelectSaveID == -1) store.SelectSaveID = 1;
  node()->SetActive(true);
}

SavePreview* SaveItem::preview() const {
  return TargetRenderTextureTransform ? TargetRenderTextureTransform->GetComponentInParent<SavePreview>()
                                      : nullptr;
}

// With slot 3 selected, a save event for 3 passes only in slot 3. If the read fails, the preview
// keeps what it shows.
void SaveItem::Init(int id) {
  const std::int16_t selected = DataManager::Instance().SelectSaveID;
  if (selected != -1 && selected != saveID) return;
  if (id != saveID) return;  // another slot's file
  if (!JsonManager::ReadBodyItemJson(id, SaveJsonObject)) return;
  if (SavePreview* host = preview()) host->Show(SaveJsonObject);
}

bool SaveItem::locked() const {
  // A missing frame or sprite counts as locked, so such a slot never reaches the restore.
  return !sprite || !sprite->sprite || sprite->sprite->name() == "lock";
}

bool SaveItem::CanLock() {
  const int count = SelectBodySave::_instance ? SelectBodySave::_instance->slotCount() : 0;
  const auto bought = saves::BoughtSlots(DataManager::LockBody, count);
  // Slot 2 is the first for sale. With 2 and 3 bought, the last entry gives 3 + 1, so only slot 4
  // qualifies; this relies on the highest number coming last.
  canLock = bought.empty() ? saveID == 2 : saveID == bought.back() + 1;
  return canLock;
}

void SaveItem::OnClickButton() {
  if (tapsHeld) return;
  if (!locked()) {
    DataManager::Instance().SelectSaveID = saveID;
    UpdateFun();
    return;
  }
  if (!CanLock()) return;
  if (ReturnButton* decline = saves::ports.declineButton()) decline->Register();
  const int price = saveID > kLastCoinSlot ? kDiamondPrice
                                           : DataManager::Instance().GetSavePrice(DataManager::BodySavePrice);
  EventManager::Instance().OnClickPayGrid(price, this);
}

void SaveItem::UpdateFun() {
  if (SelectBodySave::_instance) SelectBodySave::_instance->OnClickBodySave(saveID);
  SavePreview* host = preview();
  if (!host) return;
  // A second tap, on this slot or another, starts the restore over rather than wearing two outfits.
  if (!restoring_.isDone() && restoreHost_) restoreHost_->StopCoroutine(restoring_);
  restoreHost_ = host;
  restoring_ = host->StartCoroutine(UpdateBody(saveID));
}

Routine SaveItem::UpdateBody(int id) {
  Ref<SaveItem> self(this);
  if (SelectBodySave::_instance) SelectBodySave::_instance->LockHair(id);
  Node* character = PlayerManager::Instance ? PlayerManager::Instance->PlayerTransform.get() : nullptr;
  if (character) saves::ports.clearCharacter(character);
  // Init reloads the records only if this slot is already selected; otherwise the ones held from
  // before would be worn.
  Init(id);
  co_await NextFrame{};
  // The routine runs on the preview, so this slot or the character may have gone during the wait.
  if (!self || !PlayerManager::Instance) co_return;
  if (BGCtr::_instance) BGCtr::_instance->SetBodyDefaultBG();
  character = PlayerManager::Instance->PlayerTransform.get();
  if (!character) co_return;
  for (const auto& record : SaveJsonObject)
    PlayerManager::Instance->ChangeBodyImage(record, character, false);
}

std::shared_ptr<Sprite> SaveItem::BuyIcon() {
  return SelectBodySave::_instance ? SelectBodySave::_instance->spriteIcon : nullptr;
}

std::shared_ptr<Sprite> SaveItem::BucceedIcon() {
  return GetMySprite();
}

CoinType SaveItem::BuyType() {
  // Must split where OnClickButton picks the price: slot 4 costs coins, slot 5 costs 20 diamonds.
  return saveID > kLastCoinSlot ? CoinType::Diamond : CoinType::Gold;
}

void SaveItem::FillOrder(PurchaseOrder& order) {
  order.grant.SetString(DataManager::LockBody, saves::WithBoughtSlot(DataManager::LockBody, saveID));
  order.grant.SetInt(DataManager::BodySavePrice,
                     DataManager::Instance().RaisedSavePrice(DataManager::BodySavePrice));
}

void SaveItem::OnClickBuySucceed() {
  SelectBodySave* row = SelectBodySave::_instance;
  // Replacing the "lock" frame is what makes locked() false. The selection stays as it was, and no
  // outfit is put on.
  if (sprite && row) sprite->sprite = row->selectBg;
  if (row) row->UpdateRoomSelect(saveID);
  if (player) player->SetActive(true);
}

void SaveItem::OnClickBuyFile() {
  EventManager::Instance().OnAndroidReturn();
}

std::shared_ptr<Sprite> SaveItem::GetMySprite() {
  return SelectBodySave::_instance ? SelectBodySave::_instance->jiesuoBG : nullptr;
}

Vec2 SaveItem::GetScale() {
  return {0.8f, 1};
}

void SaveItem::DumpFields(FieldWriter& w) const {
  w.Number("saveID", saveID);
  w.Bool("locked", locked());
  // Counts the records held in memory since the last load.
  w.Number("savedRecords", double(SaveJsonObject.size()));
}
