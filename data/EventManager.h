// The event hub: typed multicast events between the grids, the character, the room, the dialog, the
// counters and the save slots, and the back-key stack of open panels.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/BodyJsonObject.h"
#include "data/Event.h"
#include "data/RoomJsonObject.h"
#include "data/SingleTon.h"

class IBuyBase;
namespace platform {
class Node;
}

// Listener signatures.
using JsonChangeDelegate = void(std::shared_ptr<BodyJsonObject> jsonObject, platform::Node* Target,
                                bool isClone);
using RoomJsonChangeDelegate = void(std::shared_ptr<RoomJsonObject> jsonObject);
using PayDelegate = void(int price, IBuyBase* buyBase);
using LocalDataJsonDelegate = void(int id);
using CoinChangeDelegate = void(int coinSum);
using AppBackDelegate = void(float ExitTime);
// A close action on the back-key stack.
using Action = std::function<void()>;

class EventManager : public SingleTon<EventManager> {
 public:
  using BodyColorDelegate = void(BigEquipTypeID bigEquipTypeID, std::int16_t i, bool isClone);

  // Close actions of the panels now open, most recent last.
  std::vector<Action> androidBack;

  Event<JsonChangeDelegate> OnClickEvent;
  Event<RoomJsonChangeDelegate> RoomOnClickEvent;
  Event<PayDelegate> OnClickPayGridEvent;
  Event<LocalDataJsonDelegate> SaveBodyJsonEvent;
  Event<LocalDataJsonDelegate> SaveRoomJsonEvent;
  Event<CoinChangeDelegate> CoinChangeEvent;
  Event<CoinChangeDelegate> DiamondChangeEvent;
  Event<BodyColorDelegate> BodyColorEvent;

  // Wear a dress-up item on a target node.
  void CreateBodyItemAtTransform(std::shared_ptr<BodyJsonObject> jsonObject, platform::Node* TargetTransform,
                                 bool isClone);
  // Place a room item.
  void RoomOnClick(std::shared_ptr<RoomJsonObject> jsonObject);
  // Offer something for a price to the purchase dialog.
  void OnClickPayGrid(int price, IBuyBase* buyitem);
  // Outfit slot id has just been written.
  void OnClickSaveEvent(int id);
  // Room slot id has just been written.
  void OnClickSaveRoomEvent(int id);
  // The coin balance is now coinSum.
  void OnCoinChange(int coinSum);
  // The diamond balance is now diamondSum.
  void OnDiamondChange(int diamondSum);
  // Tint the layers of a category with a palette row.
  void BodyColorChange(BigEquipTypeID bigEquipTypeID, std::int16_t colorId, bool isClone);

  // The back key: closes the newest open panel, or offers to quit when none is open.
  void OnAndroidReturn();
};
