// The room's templates: "Prefabs/RoomItem" (an object placed from a grid), "Prefabs/BodyRoomItem" (a
// character picture), "Prefabs/RoomSaveItem" (an object in a slot preview) and
// "Prefabs/RoomSmallEquipItem" (a grid cell).
#pragma once

class FrameRig;

namespace room {
void RegisterTemplates();
// The one selection frame of the room's objects (made when first needed).
FrameRig* RoomFrame();
// Cell size in the room grids, canvas pixels.
inline constexpr float kCellSize = 220;
}  // namespace room
