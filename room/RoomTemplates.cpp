/*
 * Registers builders that turn a bare node into a room object or a grid cell under a prefab name.
 * Objects that can be picked are all given the same selection frame, which RoomFrame makes on
 * first need.
 */
#include "room/RoomTemplates.h"

#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"
#include "platform/ui/physics.h"
#include "platform/render/render.h"
#include "room/RoomSmallItem.h"
#include "shell/pieces/RoomItem.h"
#include "shell/pieces/SelectionFrame.h"

using namespace platform;
using namespace ui_kit;

namespace room {
namespace {

void BuildObject(Node& root, bool body, bool framed) {
  root.AddComponent<SpriteRenderer>();
  root.AddComponent<BoxCollider>();
  auto* item = root.AddComponent<RoomItem>();
  item->isBody = body;
  // An unframed object passes null here. A framed one does too if no scene is active, because
  // RoomFrame then has no place to build the rig.
  AddFrameHolders(root, *item, framed ? RoomFrame() : nullptr);
}

void BuildCell(Node& root) {
  auto* rt = root.AddComponent<RectTransform>();
  rt->sizeDelta = {kCellSize, kCellSize};
  AddImage(&root, ui_art::Or("UI/Cell/frame", ui_art::Panel(ui_art::kWhite, 28)), {1, 1, 1, 1}, true);
  Button* button = AddButton(&root);
  button->pressedColor = {0.93f, 0.9f, 0.96f, 1};
  Node* thumb = Fill(&root, "Thumb", 14, 14, 14, 14);
  Image* thumbImage = AddImage(thumb, nullptr);
  thumbImage->preserveAspect = true;
  // The thumbnail takes no raycasts, so it does not catch taps meant for the button on the cell's
  // root.
  thumbImage->raycastTarget = false;
  root.AddComponent<RoomSmallItem>()->image = thumbImage;
}

}  // namespace

// The static reference can outlast the rig it points to, hence the liveness check: once the old
// rig is gone, the next call builds another in the active scene.
FrameRig* RoomFrame() {
  static Ref<FrameRig> rig;
  if (IsLive(rig)) return rig.get();
  Scene* scene = SceneManager::active();
  if (!scene) return nullptr;
  // Out of sight while nothing is picked.
  Node* parking = scene->CreateRoot("RoomFrame");
  parking->SetActive(false);
  rig = BuildFrameRig(*parking, RoomObjectFrame());
  return rig.get();
}

void RegisterTemplates() {
  Templates::Register("Prefabs/RoomItem", [](Node& n) { BuildObject(n, false, true); });
  // A slot preview's picture of an object: never picked, so no frame.
  Templates::Register("Prefabs/RoomSaveItem", [](Node& n) { BuildObject(n, false, false); });
  Templates::Register("Prefabs/BodyRoomItem", [](Node& n) { BuildObject(n, true, true); });
  Templates::Register("Prefabs/RoomSmallEquipItem", BuildCell);
}

}  // namespace room
