// Every call the money screens make to their neighbours, one function object each with a safe default;
// app/Wiring.cpp connects them at start and is the only file that sets them (one comment line per
// member, for the table of ports in docs/ARCHITECTURE.md).
#pragma once

#include "data/Ports.h"

namespace economy {

struct Ports {
  // A bought suit's wear-all first resets the body colours and takes off what the character wears (default: nothing).
  Port<void()> clearCharacter = [] {};
  // Wear-all from the room's shop goes back to the dress-up screen, so the doll is in view (default: stays).
  Port<void()> showCharacter = [] {};
  // The shop's video offer asks the advert manager for the coin video (default: no video).
  Port<void(CurrentVideoFrom from)> playJiLi = [](CurrentVideoFrom) {};
};
inline Ports ports;

}  // namespace economy
