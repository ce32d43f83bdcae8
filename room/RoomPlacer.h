// Placing records in the room, and what the save slots need of it.
//
//   RoomChangeImage(record)      places one record: a wall or floor changes the background, anything else
//                                becomes a room object under its category parent (characters under
//                                "Body"), within the category's repeatLimit. Returns the new object.
//   PlacedObjects(room)          the objects under a node, in hierarchy order (hidden room included).
//   RoomCurrentSaveJson()        the records a room save stores: every object's placement, wall, floor.
//   ClearRoomFunction(parent)    removes every object under parent (gone at the end of the frame).
//   AddCharacter(slot, picture)  a character from an outfit slot's picture, as its room button does.
//   RoomSaveImage(record, box)   one record into a slot preview container.
// Character pictures load through PlayerManager::Load (a routine of the scene controller).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/RoomJsonObject.h"
#include "platform/core/scene.h"

class RoomItem;
namespace platform {
class Sprite;
}

namespace room {

platform::Node* RoomChangeImage(const RoomJsonObjectPtr& jsonObject);
std::vector<RoomItem*> PlacedObjects(platform::Node* room);
std::vector<RoomJsonObjectPtr> RoomCurrentSaveJson();
void ClearRoomFunction(platform::Node* ClearParent);
platform::Node* AddCharacter(int slot, std::shared_ptr<platform::Sprite> picture, platform::Node* parent);
platform::Node* RoomSaveImage(const RoomJsonObjectPtr& jsonObject, platform::Node* target);
// The room node (PlayerManager's), or none before the room screen exists.
platform::Node* RoomTransform();
// The character picture file of an outfit slot.
std::string BodyPicturePath(int slot);
// How far a new copy of an item lands from the last one, right and down, in units.
inline constexpr float kCopyOffset = 0.4f;
// A tap on a grid cell: one undo step, a new copy set off from the last one, a full category said so.
void PlaceForPlayer(const RoomJsonObjectPtr& record);
// One record of a saved room laid out (start-up, a slot brought back): not picked, kept in view, and the
// next taps pick as if nothing had just been placed.
void LayOutSaved(const RoomJsonObjectPtr& record);
// Empties the room before a saved one is laid out; its undo steps go.
void ClearForRestore();
// The records a room save stores; the room as it is counts as saved.
std::vector<RoomJsonObjectPtr> SaveRoom();

}  // namespace room
