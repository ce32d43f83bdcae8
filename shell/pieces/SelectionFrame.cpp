/*
 * Builds selection frames and links objects to them. BuildFrameRig makes the four edge lines and
 * four corners under a parking node and gives each corner its picture, collider and action;
 * PointAt then copies the node handles into a RoomItem, so several items can hold handles to one
 * frame. From then on LateUpdate refits the corner colliders every frame to the current camera,
 * window and object scale. HideFramesForPicture and ShowFramesAgain work as a pair around the
 * taking of a picture.
 */
#include "shell/pieces/SelectionFrame.h"

#include <algorithm>
#include <string>

#include "platform/host/window.h"
#include "platform/ui/physics.h"
#include "platform/render/render.h"
#include "shell/pieces/GetLineArr.h"
#include "shell/pieces/MyScale.h"
#include "shell/pieces/RoomItem.h"
#include "shell/pieces/SpriteAngleButton.h"
#include "shell/pieces/TurnHandle.h"

using namespace platform;

namespace {

const char* IconOf(CornerAction action) {
  switch (action) {
    case CornerAction::Delete:
      return "UI/Icon/delete";
    case CornerAction::Mirror:
      return "UI/Icon/flip";
    case CornerAction::Top:
      return "UI/Icon/layer";
    case CornerAction::Scale:
      return "UI/Icon/scale";
    case CornerAction::Turn:
      return "UI/Icon/reset";
    default:
      return nullptr;
  }
}

Node* Line(Node* group, const char* name, const char* art, GetLineArr& lines) {
  Node* n = group->AddChild(name);
  auto* r = n->AddComponent<SpriteRenderer>();
  r->sprite = LoadSprite(art);
  lines.LineSpriteArr.push_back(r);
  return n;
}

}  // namespace

void FrameRig::LateUpdate() {
  Camera* cam = Camera::main();
  if (!cam || cornerScale <= 0) return;
  // A camera without a usable size counts as 19.2 units high, which also keeps the next line from
  // dividing by zero.
  const float ortho = cam->orthographicSize > 0 ? cam->orthographicSize : 9.6f;
  const float pixelsPerUnit = cam->pixelHeight() / (2 * ortho) * Window::scale();
  if (pixelsPerUnit <= 0) return;
  // In world units: the picture's side and the least side that takes taps.
  const float art = 2 * cornerHalf, hit = std::max(art, cornerHitPixels / pixelsPerUnit);
  // Outwards by corner (top left, top right, bottom left, bottom right, as RoomItem lays them out in
  // the frame's own space, which a mirror turns along with them).
  constexpr float kOutX[4] = {-1, 1, -1, 1}, kOutY[4] = {1, 1, -1, -1};
  // The collider grows by hit - art, and moving its centre by half of that keeps the inner edge in
  // place. With art 0.8 and 25 pixels per unit, 40 pixels make hit 1.6 and out 0.4: the box runs
  // from 0.4 inside the corner's centre to 1.2 outside it.
  const float out = (hit - art) / 2;
  for (int i = 0; i < 4; ++i) {
    BoxCollider* box = corners[i] ? corners[i]->GetComponent<BoxCollider>() : nullptr;
    if (!box) continue;
    const Vec3 s = corners[i]->lossyScale();
    if (s.x == 0 || s.y == 0) continue;
    // Collider sizes are in the corner's own units, so world lengths are divided by its world
    // scale; abs keeps the size positive when a mirror makes that scale negative.
    box->size = {hit / std::abs(s.x), hit / std::abs(s.y), 0};
    box->center = {kOutX[i] * out / std::abs(s.x), kOutY[i] * out / std::abs(s.y), 0};
  }
}

FrameDef RoomObjectFrame() {
  return FrameDef{};
}

FrameRig* BuildFrameRig(Node& parking, const FrameDef& def) {
  Node* frame = parking.AddChild("Frame");
  auto* rig = frame->AddComponent<FrameRig>();
  rig->parking = &parking;
  auto* lines = frame->AddComponent<GetLineArr>();
  rig->lines = lines;
  Node* lineGroup = frame->AddChild("Lines");
  Node* cornerGroup = frame->AddChild("Corners");
  rig->leftLine = Line(lineGroup, "Left", "UI/Frame/line_v", *lines);
  rig->rightLine = Line(lineGroup, "Right", "UI/Frame/line_v", *lines);
  rig->topLine = Line(lineGroup, "Top", "UI/Frame/line_h", *lines);
  rig->downLine = Line(lineGroup, "Down", "UI/Frame/line_h", *lines);
  rig->cornerHalf = def.cornerSize / 2;
  rig->cornerHitPixels = def.cornerHitPixels;

  for (int i = 0; i < 4; ++i) {
    Node* corner = cornerGroup->AddChild("Corner_" + std::to_string(i));
    rig->corners[i] = corner;
    const CornerAction action = def.corners[i];
    auto* button = corner->AddComponent<SpriteAngleButton>();
    button->lineSpriteArr = lines;
    if (action == CornerAction::None) {
      // Kept for the layout and for code that reaches a corner by name; nothing shows or takes taps.
      corner->SetActive(false);
      continue;
    }
    auto* r = corner->AddComponent<SpriteRenderer>();
    r->sprite = LoadSprite(IconOf(action));
    lines->buttonSpriteArr.push_back(r);
    auto* box = corner->AddComponent<BoxCollider>();
    const float px = r->sprite ? static_cast<float>(r->sprite->textureWidth()) : 96.0f;
    // At 100 pixels per unit a 96 pixel picture is 0.96 units wide, so a cornerSize of 0.8 gives a
    // scale of about 0.833; the collider below is given its size before scaling and so ends up 0.8
    // wide too.
    rig->cornerScale = def.cornerSize * 100 / px;
    corner->localScale({rig->cornerScale, rig->cornerScale, 1});
    box->size = {px / 100, px / 100, 0};
    box->tiePriority = 1;
    // The listeners hold a Ref, not the raw pointer, so a call that comes after the button is gone
    // does nothing.
    Ref<SpriteAngleButton> self(button);
    switch (action) {
      case CornerAction::Delete:
        button->ButtonAction.AddListener([self] { if (self) self->OnClickDeleButtonDo(); });
        break;
      case CornerAction::Mirror:
        button->ButtonAction.AddListener([self] { if (self) self->OnClickReverseXButton(); });
        break;
      case CornerAction::Top:
        button->ButtonAction.AddListener([self] { if (self) self->OnClickLayerTopButton(); });
        break;
      case CornerAction::Scale:
        corner->AddComponent<MyScale>();
        break;
      case CornerAction::Turn:
        corner->AddComponent<TurnHandle>();
        break;
      default:
        break;
    }
  }
  // Has to follow the loop, when both sprite lists are complete.
  lines->ApplyOrders();
  return rig;
}

namespace {
// Without a rig only item.rig is cleared; the other frame fields keep their values.
void PointAt(RoomItem& item, FrameRig* rig) {
  item.rig = rig;
  if (!rig) return;
  item.drawTransform = rig->node();
  item.leftTopButton = rig->corners[0];
  item.rightTopButton = rig->corners[1];
  item.leftDownButton = rig->corners[2];
  item.rightDownButton = rig->corners[3];
  item.leftLine = rig->leftLine;
  item.rightLine = rig->rightLine;
  item.topLine = rig->topLine;
  item.downLine = rig->downLine;
  item.cornerScale = rig->cornerScale;
}
}  // namespace

void AddFrameHolders(Node& holders, RoomItem& item, FrameRig* rig) {
  // Show must become child 0 and Hidden child 1, so holders must have no children yet.
  holders.AddChild("Show");
  holders.AddChild("Hidden")->SetActive(false);
  PointAt(item, rig);
}

void BuildSelectionFrame(Node& holders, RoomItem& item, const FrameDef& def) {
  holders.AddChild("Show");
  Node* hidden = holders.AddChild("Hidden");
  hidden->SetActive(false);
  PointAt(item, BuildFrameRig(*hidden, def));
}

// Only frames whose own flag is on are switched off and listed, so one that was already off stays
// off after ShowFramesAgain.
std::vector<Node*> HideFramesForPicture() {
  std::vector<Node*> hidden;
  if (Scene* scene = SceneManager::active())
    for (FrameRig* rig : scene->FindObjectsOfType<FrameRig>())
      if (rig->node()->activeSelf()) {
        rig->node()->SetActive(false);
        hidden.push_back(rig->node());
      }
  return hidden;
}

// The list holds plain pointers, so it must be used before any of these nodes is destroyed.
void ShowFramesAgain(const std::vector<Node*>& frames) {
  for (Node* n : frames) n->SetActive(true);
}

Node* CornerOf(RoomItem& item, SpriteAngleType corner) {
  switch (corner) {
    case SpriteAngleType::左上:
      return item.leftTopButton.get();
    case SpriteAngleType::右上:
      return item.rightTopButton.get();
    case SpriteAngleType::左下:
      return item.leftDownButton.get();
    case SpriteAngleType::右下:
      return item.rightDownButton.get();
    default:
      return nullptr;
  }
}
