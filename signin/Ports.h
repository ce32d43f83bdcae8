// What the daily calendar asks of the rewarded videos, one function object each with a safe default:
// until app/Wiring.cpp connects the advert manager no video is ever ready and the double button stays
// off (one comment line per member, for the table of ports in docs/ARCHITECTURE.md).
#pragma once

#include "data/Ports.h"

namespace signin {

struct Ports {
  // Whether a rewarded video can be shown now (default: false).
  Port<bool()> rewardedVideoReady = [] { return false; };
  // Starts the coin-double video; watched to the end, it pays DataManager::todayDouble x 3 coins (default: none).
  Port<void()> playCoinDouble = [] {};
};
inline Ports ports;

}  // namespace signin
