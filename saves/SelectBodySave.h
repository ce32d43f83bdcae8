// The outfit slot row: which slots are bought and which one is selected, shown by the slots' frames.
#pragma once
#include <memory>
#include <vector>

#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class SelectBodySave : public platform::Component {
 public:
  static SelectBodySave* _instance;

  // Frames of the selected slot and of an open slot that is not selected (neither is named "lock").
  std::shared_ptr<platform::Sprite> selectSprite, noSelectSprite;
  // The frame image of every slot, index n - 1 for slot n.
  std::vector<platform::Ref<platform::Image>> AllSave;
  // The frame a slot gets the moment it is bought.
  std::shared_ptr<platform::Sprite> selectBg;
  // Pictures of an unlocked and of a locked slot for the purchase dialog.
  std::shared_ptr<platform::Sprite> jiesuoBG, spriteIcon;

  ~SelectBodySave() override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Opens the bought slots from "LockBody".
  void InitBodySelect();
  // Taps slot 1.
  void Init();
  // The start-up restore of slot 1 onto the character has run to its end (true with no slot row).
  // Until then she wears the defaults, not her outfit: a save waits for it.
  static bool StartUpRestored();
  // Frames: every open slot unselected, then slot id selected.
  void OnClickBodySave(int id);
  // Shows slot id open once it is bought (the purchase wrote it to "LockBody" with the charge).
  void UpdateRoomSelect(int id);
  // Lets the selected slot's preview follow the palette with the character, and no other preview.
  void LockHair(int id);
  int slotCount() const { return static_cast<int>(AllSave.size()); }
  platform::Image* frame(int id) const;

 private:
  void SetPreviewCameras(bool on);
  bool startTapped_ = false;
};
