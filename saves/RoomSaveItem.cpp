/*
 * Runs a room slot from its preview to its purchase. At start it registers its container, listens
 * for room saves and draws its preview. A tap then goes by the button's sprite: a locked slot
 * opens a purchase, in which this object supplies the currency, the grant and the pictures, and an
 * open one becomes current and has the room rebuilt from its file. The current slot number is
 * shared through DataManager, with -1 meaning none chosen yet.
 */
#include "saves/RoomSaveItem.h"

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "data/JsonManager.h"
#include "platform/io/log.h"
#include "saves/RoomButtonState.h"
#include "saves/Ports.h"
#include "saves/SlotList.h"
#include "shell/screen/ReturnButton.h"

using namespace platform;

namespace {
// The sprite's name is the slot's state, so renaming the "lock" or "bg" sprite would stop taps
// from working.
std::string StateOf(const Image* image) {
  return image && image->sprite ? image->sprite->name() : "";
}
}  // namespace

void RoomSaveItem::Start() {
  image = node()->GetComponent<Image>();
  if (!SaveTargetParent) SaveTargetParent = node()->GetChild(0);
  button = node()->GetComponent<Button>();
  EventManager::Instance().SaveRoomJsonEvent.Subscribe(this, &RoomSaveItem::InitSave);
  auto& containers = DataManager::Instance().RoomIDAndTargetParent();
  // The first slot to register a number keeps it. A duplicate leaves before its click listener is
  // added, so its button does not respond through this class.
  if (containers.count(saveID)) {
    LogError() << "room slot registered twice-----" << saveID;
    return;
  }
  containers[saveID] = SaveTargetParent;
  if (button) button->onClick.AddListener([this] { UpdateImageState(); });
  InitSave(saveID);
  if (saveID == 1)
    Invoke("SelectFirst", kFirstSlotDelay, [this] {
      // The player may have chosen a slot already: that choice stands.
      DataManager& store = DataManager::Instance();
      if (store.SelectRoomSaveID != -1) return;
      store.SelectRoomSaveID = 1;
      if (RoomButtonState::_instance && StateOf(image.get()) == "bg")
        RoomButtonState::_instance->ChangeSelectButton(image.get());
    });
}

void RoomSaveItem::InitSave(int id) {
  // While the current slot is -1, each slot may draw its own file, which is how the previews fill
  // at start. Once slot 2 is current, only slot 2 with id 2 gets past both checks.
  const std::int16_t current = DataManager::Instance().SelectRoomSaveID;
  if (current != -1 && current != saveID) return;
  if (id != saveID) return;  // another slot's file
  if (!JsonManager::ReadRoomItemJson(id, SaveRoomJsonObject)) return;
  if (!SaveTargetParent) return;
  // Pictures are added to whatever the container holds; OnClickSaveRoom empties it before saving.
  for (const auto& record : SaveRoomJsonObject) saves::ports.roomSaveImage(record, SaveTargetParent.get());
}

void RoomSaveItem::Init(int id) {
  JsonManager::ReadRoomItemJson(id, SaveRoomJsonObject);
}

void RoomSaveItem::UpdateImageState() {
  if (tapsHeld) return;
  const std::string state = StateOf(image.get());
  if (state == "lock") {
    // Slot 4 still costs the stored save price, while slot 5 is the first at the fixed 20.
    const int price = saveID > kLastCoinSlot
                          ? kDiamondPrice
                          : DataManager::Instance().GetSavePrice(DataManager::RoomSavePrice);
    EventManager::Instance().OnClickPayGrid(price, this);
    if (ReturnButton* decline = saves::ports.declineButton()) decline->Register();
    return;
  }
  if (state != "bg") return;  // the current slot
  DataManager::Instance().SelectRoomSaveID = saveID;
  if (RoomButtonState::_instance) RoomButtonState::_instance->ChangeSelectButton(image.get());
  Init(saveID);
  // Rebuilt by the catalogue loader, which outlives this panel: a room cleared and never refilled could
  // be saved over the slot.
  // A second slot chosen in the same frame replaces the first rebuild instead of adding to it.
  JsonManager* loader = JsonManager::_instance;
  if (!loader) return;
  // The handle is shared by all slots and the routine runs on the loader, so the loader has to
  // stop it, whichever slot started it.
  if (!restoring_.isDone()) loader->StopCoroutine(restoring_);
  restoring_ = loader->StartCoroutine(loader->UpdateDefualt(SaveRoomJsonObject));
}

std::shared_ptr<Sprite> RoomSaveItem::BuyIcon() {
  return RoomButtonState::_instance ? RoomButtonState::_instance->buyIcon : nullptr;
}

std::shared_ptr<Sprite> RoomSaveItem::BucceedIcon() {
  return RoomButtonState::_instance ? RoomButtonState::_instance->succeedIcon : nullptr;
}

CoinType RoomSaveItem::BuyType() {
  // Must split at the same slot as the price in UpdateImageState, or slot 5 would ask for 20 gold.
  return saveID > kLastCoinSlot ? CoinType::Diamond : CoinType::Gold;
}

void RoomSaveItem::FillOrder(PurchaseOrder& order) {
  // Both values travel in the order instead of being stored here, so the slot is not opened before
  // it is paid for.
  order.grant.SetString(DataManager::LockRoom, saves::WithBoughtSlot(DataManager::LockRoom, saveID));
  order.grant.SetInt(DataManager::RoomSavePrice,
                     DataManager::Instance().RaisedSavePrice(DataManager::RoomSavePrice));
}

void RoomSaveItem::OnClickBuySucceed() {
  if (RoomButtonState::_instance) RoomButtonState::_instance->UpdateRoomSelect(saveID);
}

void RoomSaveItem::OnClickBuyFile() {
  EventManager::Instance().OnAndroidReturn();
}

std::shared_ptr<Sprite> RoomSaveItem::GetMySprite() {
  return RoomButtonState::_instance ? RoomButtonState::_instance->RoomSaveIcon : nullptr;
}

Vec2 RoomSaveItem::GetScale() {
  return {0.8f, 1};
}

void RoomSaveItem::DumpFields(FieldWriter& w) const {
  w.Number("saveID", saveID);
  w.Text("state", StateOf(image.get()));
  w.Number("savedRecords", double(SaveRoomJsonObject.size()));
}
