// The selection frame of manipulable objects: four edge lines and four corner buttons. Room objects
// share one frame, which the picked object wears and which waits out of sight while nothing is picked;
// each object only keeps the two holders the frame moves between. The text sticker has a frame of its
// own, parked in its own hidden holder.
#pragma once
#include <vector>

#include "data/Enums.h"
#include "platform/core/scene.h"

class RoomItem;
class GetLineArr;

enum class CornerAction { None, Delete, Mirror, Top, Scale, Turn };

struct FrameDef {
  // By corner: 左上, 右上, 左下, 右下 (SpriteAngleType). A corner with None is left out of sight.
  CornerAction corners[4] = {CornerAction::Delete, CornerAction::Mirror, CornerAction::Top, CornerAction::Scale};
  // Corner button size in world units at object scale 1.
  float cornerSize = 0.8f;
  // The least side, in window pixels, of the square a corner button takes taps over, however small the
  // window shows the room: a finger's width.
  float cornerHitPixels = 40;
};

// One frame: its lines and corners, where it waits, and who wears it now.
class FrameRig : public platform::Component {
 public:
  platform::Ref<platform::Node> corners[4];
  platform::Ref<platform::Node> leftLine, rightLine, topLine, downLine;
  platform::Ref<GetLineArr> lines;
  // Where the frame waits while nobody wears it (an inactive node).
  platform::Ref<platform::Node> parking;
  // The object wearing it, or none.
  platform::Ref<RoomItem> wearer;
  // Scale of the corner buttons at object scale 1.
  float cornerScale = 1;
  // Half the corner button's side in world units, at any object scale.
  float cornerHalf = 0.4f;
  // Where the window shows a corner's picture smaller than cornerHitPixels, its collider grows to
  // that, outwards only: inwards the object keeps taking its own taps, and what stands beside it is
  // never taken for a corner (see FrameDef).
  float cornerHitPixels = 40;
  void LateUpdate() override;
};

// The frame of room objects: delete, mirror, bring to the top, scale.
FrameDef RoomObjectFrame();

// Builds a frame under parking (which should be inactive, so the frame is neither drawn nor tapped there).
FrameRig* BuildFrameRig(platform::Node& parking, const FrameDef& def);

// Adds child 0 (show holder) and child 1 (hidden holder, inactive) under holders and points item's frame
// fields at rig, which item wears while picked. With no rig the object never shows a frame (a picture in a
// slot preview).
void AddFrameHolders(platform::Node& holders, RoomItem& item, FrameRig* rig);

// A frame of the object's own, parked in its hidden holder (the sticker).
void BuildSelectionFrame(platform::Node& holders, RoomItem& item, const FrameDef& def);

// A picture shows what the player made, never a handle: hides every frame on show and gives back the
// frames it hid, to be shown again once the picture is taken.
std::vector<platform::Node*> HideFramesForPicture();
void ShowFramesAgain(const std::vector<platform::Node*>& frames);

// Marks a canvas that draws part of what the player made (the sticker's text): pictures keep it while
// they leave out the menus in front.
class InPictures : public platform::Component {};

// The corner node of an object's frame by corner (none when it was left out).
platform::Node* CornerOf(RoomItem& item, SpriteAngleType corner);
