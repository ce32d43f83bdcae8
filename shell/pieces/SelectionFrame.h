// Builds the selection frame of a manipulable object: the show holder with the frame (four edge lines and
// four corner buttons) and the hidden holder, wired into the object's RoomItem.
#pragma once
#include "data/Enums.h"
#include "platform/core/scene.h"

class RoomItem;

enum class CornerAction { None, Delete, Mirror, Top, Scale, Turn };

struct FrameDef {
  // By corner: 左上, 右上, 左下, 右下 (SpriteAngleType). A corner with None is left out of sight.
  CornerAction corners[4] = {CornerAction::Delete, CornerAction::Mirror, CornerAction::Top, CornerAction::Scale};
  // Corner button size in world units at object scale 1.
  float cornerSize = 0.8f;
};

// The frame of room objects: delete, mirror, bring to the top, scale.
FrameDef RoomObjectFrame();

// Adds child 0 (show holder with the frame) and child 1 (hidden holder, inactive) under holders and fills
// item's frame fields. Corner buttons are named "Corner_" + the SpriteAngleType number.
void BuildSelectionFrame(platform::Node& holders, RoomItem& item, const FrameDef& def);

// The corner node of an object by corner (none when it was left out).
platform::Node* CornerOf(RoomItem& item, SpriteAngleType corner);
