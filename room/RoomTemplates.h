// The room's templates: "Prefabs/RoomItem" (an object placed from a grid), "Prefabs/BodyRoomItem" (a
// character picture), "Prefabs/RoomSaveItem" (an object in a slot preview) and
// "Prefabs/RoomSmallEquipItem" (a grid cell).
#pragma once

namespace room {
void RegisterTemplates();
// Cell size in the room grids, canvas pixels.
inline constexpr float kCellSize = 220;
}  // namespace room
