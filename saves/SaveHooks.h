// What the saves need from the screens beside them; the app installs each at start.
#pragma once
#include <functional>

#include "data/RoomJsonObject.h"
#include "platform/core/scene.h"

class ReturnButton;

namespace saves {

struct Hooks {
  // Takes everything off the main character, as the clear button does.
  std::function<void(platform::Node* character)> clearCharacter;
  // Whether a character's colours follow the palette.
  std::function<void(platform::Node* character, bool follows)> followPalette;
  // The purchase dialog's decline button, pushed on the back-key stack with an offer.
  std::function<ReturnButton*()> declineButton;
  // Puts one room record into a room slot's preview container; removes every room object under a node.
  std::function<void(const RoomJsonObjectPtr& record, platform::Node* container)> roomSaveImage;
  std::function<void(platform::Node* parent)> clearRoomObjects;
};
inline Hooks hooks;

// Layers 0 to 3 of a character are her fixed ones (face, back hair, fringe, coat); nothing removes them.
inline constexpr int kFixedLayers = 4;

}  // namespace saves
