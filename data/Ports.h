// Every call the data layer makes upward, one function object each. Each starts out as a safe default
// (nothing happens, or the neutral answer), so the store and the loading work alone in a test;
// app/Wiring.cpp connects them at start and is the only file that sets them.
//
// One comment line per member: docs/ARCHITECTURE.md's table of ports is made from them.
#pragma once
#include <functional>

#include "data/BodyJsonObject.h"
#include "data/Enums.h"
#include "data/RoomJsonObject.h"
#include "data/TaoJsonObject.h"

template <class Signature>
using Port = std::function<Signature>;

namespace data {

struct Ports {
  // Starts the reward flight when a balance rises, after the balance is stored (default: none).
  Port<void(int balance, CoinType type)> rewardFlight = [](int, CoinType) {};
  // Makes the grid cell of a dress-up record; isBuy: owned through a suit (default: no cell).
  Port<void(const BodyJsonObjectPtr& record, bool isBuy)> createBodyItem = [](const BodyJsonObjectPtr&, bool) {};
  // Makes the grid cell of a room record; isBuy: owned through a suit (default: no cell).
  Port<void(const RoomJsonObjectPtr& record, bool isBuy)> createRoomItem = [](const RoomJsonObjectPtr&, bool) {};
  // Makes the shop entry of a suit (default: no entry).
  Port<void(const TaoJsonObjectPtr& suit)> createSuitItem = [](const TaoJsonObjectPtr&) {};
  // Removes every placed room object before a room is laid out from records (default: nothing).
  Port<void()> clearRoom = [] {};
  // Puts the default wall and floor up (default: nothing).
  Port<void()> setRoomDefault = [] {};
  // Places one record of a room laid out from records, without a selection frame (default: nothing).
  Port<void(const RoomJsonObjectPtr& record)> roomChangeImage = [](const RoomJsonObjectPtr&) {};
  // Opens the exit question when the back key finds nothing left to close (default: nothing).
  Port<void()> openExitPanel = [] {};
};
inline Ports ports;

}  // namespace data
