// Builds the outfit slots and the photo corner into the main scene: the slot row with its previews and
// their cameras, the save button, the screenshot buttons, and (in front of everything) the flash and
// the result panel with its share button.
#pragma once
#include <functional>
#include <string>

#include "platform/core/scene.h"
#include "saves/Ports.h"

namespace saves {

// Outfit slots in the row (one character button each in the room); from slot 5 on they cost diamonds.
inline constexpr int kOutfitSlots = 6;

struct SavesWiring {
  platform::Node* canvas = nullptr;     // the UI in front of the character
  platform::Node* character = nullptr;  // the main character node
  // Builds a character like the main one as a child of stage; returns her node.
  std::function<platform::Node*(platform::Node* stage)> buildCharacter;
};

struct OutfitSaves {
  platform::Node* root = nullptr;  // everything below, on the dress-up screen
  platform::Node* row = nullptr;   // the slot row panel
};
// The slot row, the previews, the save and screenshot buttons. Call before the purchase dialog is built,
// so that the dialog draws over the row.
OutfitSaves BuildOutfitSaves(platform::Scene& scene, const SavesWiring& wiring);
// The flash and the result panel; call last, so that they draw over everything.
void BuildPhotoResult(platform::Scene& scene, platform::Node* canvas);
// The outfit and the room a save writes, as their ports give them; std::logic_error when nothing is
// wired to give them, so a save never writes an empty slot by mistake.
OutfitRecords OutfitToSave();
RoomRecords RoomToSave();

// Room slots; from slot 5 on they cost diamonds.
inline constexpr int kRoomSlots = 5;
// The room's save panel (slots with their previews), its button, the room save and the room photo, on
// the room's interface ui.
void BuildRoomSaves(platform::Scene& scene, platform::Node* ui);
std::string RoomSlotPath(int id);
inline constexpr const char* kRoomRowPath = "Canvas/RoomUI/RoomSaves";
inline constexpr const char* kOpenRoomRowPath = "Canvas/RoomUI/Rooms";
inline constexpr const char* kCloseRoomRowPath = "Canvas/RoomUI/RoomSaves/Card/Close";
inline constexpr const char* kSaveRoomPath = "Canvas/RoomUI/SaveRoom";
inline constexpr const char* kRoomShotPath = "Canvas/RoomUI/PhotoRoom";

// Paths of what the builders make (tests, scripts).
std::string SlotPath(int id);
inline constexpr const char* kSaveRowPath = "Canvas/DressupSaves/SaveContent";
inline constexpr const char* kOpenRowPath = "Canvas/DressupSaves/Outfits";
inline constexpr const char* kCloseRowPath = "Canvas/DressupSaves/SaveContent/Card/Close";
inline constexpr const char* kSavePath = "Canvas/DressupSaves/Save";
inline constexpr const char* kBodyShotPath = "Canvas/DressupSaves/PhotoBody";
inline constexpr const char* kHeadShotPath = "Canvas/DressupSaves/PhotoHead";
inline constexpr const char* kResultPath = "Canvas/PhotoResult";
inline constexpr const char* kSharePath = "Canvas/PhotoResult/Card/Share";
inline constexpr const char* kResultClosePath = "Canvas/PhotoResult/Card/Close";

}  // namespace saves
