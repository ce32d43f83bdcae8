#include "data/EventManager.h"

#include "data/Ports.h"
#include "platform/io/log.h"

void EventManager::CreateBodyItemAtTransform(std::shared_ptr<BodyJsonObject> jsonObject,
                                             platform::Node* TargetTransform, bool isClone) {
  OnClickEvent.Raise(std::move(jsonObject), TargetTransform, isClone);
}

void EventManager::RoomOnClick(std::shared_ptr<RoomJsonObject> jsonObject) {
  RoomOnClickEvent.Raise(std::move(jsonObject));
}

void EventManager::OnClickPayGrid(int price, IBuyBase* buyitem) {
  OnClickPayGridEvent.Raise(price, buyitem);
}

void EventManager::OnClickSaveEvent(int id) {
  SaveBodyJsonEvent.Raise(id);
}

void EventManager::OnClickSaveRoomEvent(int id) {
  SaveRoomJsonEvent.Raise(id);
}

void EventManager::OnCoinChange(int coinSum) {
  CoinChangeEvent.Raise(coinSum);
}

void EventManager::OnDiamondChange(int diamondSum) {
  DiamondChangeEvent.Raise(diamondSum);
}

void EventManager::BodyColorChange(BigEquipTypeID bigEquipTypeID, std::int16_t colorId, bool isClone) {
  BodyColorEvent.Raise(bigEquipTypeID, colorId, isClone);
}

void EventManager::OnAndroidReturn() {
  if (androidBack.empty()) {
    data::ports.openExitPanel();
    return;
  }
  // Remove the entry that ran, not whatever is last afterwards: a close action may open (and register)
  // another panel. A throwing action stays on the stack, as its panel is still open.
  const std::size_t index = androidBack.size() - 1;
  Action action = androidBack[index];
  action();
  if (index < androidBack.size()) androidBack.erase(androidBack.begin() + static_cast<std::ptrdiff_t>(index));
}
