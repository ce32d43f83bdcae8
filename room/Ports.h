// Every call the room makes to the screens beside it, one function object each with a safe default;
// app/Wiring.cpp connects them at start and is the only file that sets them (one comment line per
// member, for the table of ports in docs/ARCHITECTURE.md).
#pragma once
#include "data/Ports.h"

namespace room {

struct Ports {
  // Saves the room into the current room slot, as the room's save button does, when the player leaves with changes and says so (default: nothing saved).
  Port<void()> saveRoom = [] {};
};
inline Ports ports;

}  // namespace room
