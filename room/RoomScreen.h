// Builds the room screen into the main scene: wall and floor behind, the room node with one parent per
// category, and in front the foldable item panel (category tabs, grids, character buttons), the clear
// button and the way back to dress-up; plus the room button on the dress-up screen.
#pragma once
#include <string>
#include <vector>

#include "data/Enums.h"
#include "platform/core/scene.h"

class RoomSwitch;

namespace room {

struct RoomScreen {
  platform::Node* room = nullptr;      // the room node (objects below its category parents)
  platform::Node* ui = nullptr;        // the room's panel, in front
  platform::Node* background = nullptr;  // wall and floor
  platform::Node* roomButton = nullptr;  // on the dress-up screen
  RoomSwitch* switcher = nullptr;
};

// bgCanvas draws behind world sprites, canvas in front. dressupNodes are hidden while the room shows.
RoomScreen BuildRoomScreen(platform::Scene& scene, platform::Node* bgCanvas, platform::Node* canvas,
                           const std::vector<platform::Node*>& dressupNodes);

// Outfit slots with a character button.
inline constexpr int kCharacterButtons = 6;

// Scene paths, for scripts and tests.
std::string TabPath(RoomEquipTypeID category);
std::string CellPath(RoomEquipTypeID category, int id);
std::string CharacterButtonPath(int slot);
inline constexpr const char* kRoomButtonPath = "Canvas/ToRoom";
inline constexpr const char* kDressupButtonPath = "Canvas/RoomUI/ToDressup";
inline constexpr const char* kClearPath = "Canvas/RoomUI/Clear";
inline constexpr const char* kFoldPath = "Canvas/RoomUI/ItemPanel/Fold";
inline constexpr const char* kRoomPath = "Room";

}  // namespace room
