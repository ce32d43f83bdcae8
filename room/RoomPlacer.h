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

}  // namespace room
