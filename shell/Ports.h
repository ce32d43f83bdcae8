// Every call the shell makes upward, one function object each with a safe default; app/Wiring.cpp
// connects them at start and is the only file that sets them (one comment line per member, for the
// table of ports in docs/ARCHITECTURE.md).
#pragma once
#include <string>

#include "data/Ports.h"
#include "platform/core/scene.h"

namespace shell {

struct Ports {
  // Wears a dress-up record on a node: the main character or a slot preview (default: nothing worn).
  Port<void(const BodyJsonObjectPtr& record, platform::Node* target, bool isClone)> bodyWearer =
      [](const BodyJsonObjectPtr&, platform::Node*, bool) {};
  // Places a room record the player picked (default: nothing placed).
  Port<void(const RoomJsonObjectPtr& record)> roomPlacer = [](const RoomJsonObjectPtr&) {};
  // A full-screen page above the game (an advert) takes the back key first: true when it used it (default: false).
  Port<bool()> backKeyTaken = [] { return false; };
  // Shows an interstitial as certain panels close; the advert manager keeps the cool-down (default: none).
  Port<void()> showInterstitial = [] {};
  // An object is about to change by its frame's corners or handles, a drag, the wheel or a nudge: the room keeps an undo step (default: nothing kept).
  Port<void(platform::Node* object)> roomChanging = [](platform::Node*) {};
  // Hands a purchase event to the social SDK as well (default: only the analytics hear of it).
  Port<void(const std::string& name)> socialEvent = [](const std::string&) {};
};
inline Ports ports;

}  // namespace shell
