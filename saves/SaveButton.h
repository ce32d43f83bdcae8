// The save button: writes the character's outfit, with its picture and size, into the selected slot.
#pragma once
#include <functional>
#include <vector>

#include "platform/render/capture.h"
#include "platform/render/render.h"
#include "platform/core/routines.h"
#include "platform/core/scene.h"
#include "platform/io/i18n.h"

class SaveButton : public platform::Component {
 public:
  // The camera of each slot's preview, index n - 1 for slot n.
  std::vector<platform::Ref<platform::Camera>> cameras;
  // The slot row panel.
  platform::Ref<platform::Node> BodySaveGroup;
  // The button saves the room (OnClickSaveRoom) rather than the outfit (OnClickButton).
  bool savesRoom = false;

  SaveButton();
  void Start() override;
  void OnClickButton();
  // Saves the room into the current room slot and rebuilds that slot's preview.
  void OnClickSaveRoom();
  // A save is running or waiting for its slot (further taps wait for it to finish and are ignored).
  bool saving() const { return saving_ || savingRoom_ || waitingBody_ || waitingRoom_; }
  // How long a room save tapped before the room slots are ready waits for them.
  static constexpr double kRoomSlotsWait = 5.0;
  static constexpr const char* kRoomSlotsLateToast = N_("The room slots are not ready, so the room was not saved");

 private:
  platform::Routine WaitClear(int n);
  platform::Routine SaveRoom(int n);
  platform::Routine SaveOutfitOnceRestored();
  platform::Routine SaveRoomOnceReady();
  // At start: an outfit picture that does not show its slot's outfit (a save cut short between its two
  // files) is drawn again from the slot's preview; a picture left without an outfit is removed.
  platform::Routine MendSlotPictures();
  platform::RectInt rta;
  bool saving_ = false;
  bool savingRoom_ = false;
  bool waitingBody_ = false;
  bool waitingRoom_ = false;
};
