// Every call the saves make to the screens beside them, one function object each with a safe default;
// app/Wiring.cpp connects them at start and is the only file that sets them (one comment line per
// member, for the table of ports in docs/ARCHITECTURE.md).
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "data/Ports.h"
#include "platform/core/scene.h"

class ReturnButton;

namespace saves {

using OutfitRecords = std::vector<BodyJsonObjectPtr>;
using RoomRecords = std::vector<RoomJsonObjectPtr>;

struct Ports {
  // The outfit an outfit save stores: the main character's worn records (default: none, and the save
  // refuses).
  Port<std::optional<OutfitRecords>()> currentOutfit = [] { return std::optional<OutfitRecords>{}; };
  // The room a room save stores: every placed object, the wall and the floor (default: none, and the save
  // refuses).
  Port<std::optional<RoomRecords>()> currentRoom = [] { return std::optional<RoomRecords>{}; };
  // Takes everything off a character, as the clear button does, before a slot is put on (default: nothing).
  Port<void(platform::Node* character)> clearCharacter = [](platform::Node*) {};
  // Switches whether a character's colours follow the palette (default: nothing).
  Port<void(platform::Node* character, bool follows)> followPalette = [](platform::Node*, bool) {};
  // The purchase dialog's decline button, pushed on the back-key stack with a slot's offer (default: none).
  Port<ReturnButton*()> declineButton = []() -> ReturnButton* { return nullptr; };
  // Puts one room record into a room slot's preview container (default: nothing).
  Port<void(const RoomJsonObjectPtr& record, platform::Node* container)> roomSaveImage =
      [](const RoomJsonObjectPtr&, platform::Node*) {};
  // Removes every room object under a node, such as a room slot's old preview (default: nothing).
  Port<void(platform::Node* parent)> clearRoomObjects = [](platform::Node*) {};
  // An outfit picture was written for a slot: the room's character buttons show it (default: nothing).
  Port<void(int id)> outfitPictureSaved = [](int) {};
  // Before her look is saved or photographed, what she only tries on is bought or taken off; then goes
  // on once it is settled (default: nothing is tried on, it goes on at once).
  Port<void(std::function<void()> then)> settleTryOns = [](std::function<void()> then) {
    if (then) then();
  };
};
inline Ports ports;

// Layers 0 to 3 of a character are her fixed ones (face, back hair, fringe, coat); nothing removes them.
inline constexpr int kFixedLayers = 4;

}  // namespace saves
