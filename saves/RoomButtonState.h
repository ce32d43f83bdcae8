// The room slot buttons' looks: locked, open, current. A slot's state is the name of its sprite.
#pragma once
#include <memory>
#include <vector>

#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class RoomButtonState : public platform::Component {
 public:
  static RoomButtonState* _instance;
  // Sprites named "pressdown" (current), "bg" (open) and "lock" (for sale).
  std::shared_ptr<platform::Sprite> SelectState, NoSelectState, LockState;
  // The slot buttons' images, index n - 1 for slot n.
  std::vector<platform::Ref<platform::Image>> RoomSaveButtonArr;
  // Pictures for the purchase dialog.
  std::shared_ptr<platform::Sprite> RoomSaveIcon, buyIcon, succeedIcon;
  // The slots' preview cameras: they draw only while the panel can be seen.
  std::vector<platform::Ref<platform::Camera>> previewCameras;

  ~RoomButtonState() override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  // Opens the bought slots from "LockRoom".
  void InitRoomSelect();
  // The slot shown as current so far goes back to open; current is shown as current.
  void ChangeSelectButton(platform::Image* current);
  // Shows slot id open once it is bought (the purchase wrote it to "LockRoom" with the charge).
  void UpdateRoomSelect(int id);
  int slotCount() const { return static_cast<int>(RoomSaveButtonArr.size()); }
  platform::Image* button(int id) const;

 private:
  platform::Ref<platform::Image> beforeSeleceImage;
};
