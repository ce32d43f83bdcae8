// Switches between the dress-up screen and the room. Entering the room puts its way back on the
// back-key stack, so the back key (and the room's dress-up button) returns to the dress-up screen.
#pragma once
#include <functional>
#include <vector>

#include "platform/core/scene.h"

class Confirm;

class RoomSwitch : public platform::Component {
 public:
  static RoomSwitch* _instance;
  std::vector<platform::Ref<platform::Node>> dressupNodes;
  std::vector<platform::Ref<platform::Node>> roomNodes;

  ~RoomSwitch() override;
  void Awake() override;
  // The room is built shown so its panels and parents register at creation; the game opens on dress-up.
  void Start() override;
  // The room button: reports the visit and shows the room.
  void OnClickRoom();
  // The room button and the dress-up button sit on the same spot, so the second tap of a double tap
  // would switch straight back: for this long after a switch, their taps are ignored.
  static constexpr double kSwitchSettleSeconds = 0.35;
  bool switching() const;
  // Back to the dress-up screen (the close action of the room).
  void ShowDressup();
  // The room's way back: closes what the room has open over it, newest first as the back key would,
  // and then leaves the room.
  void OnClickDressup();
  bool roomShown() const { return room_shown_; }
  // Leaving the room with changes that are not saved asks whether to save them into the current slot.
  platform::Ref<Confirm> question;

 private:
  void Show(bool room);
  // Asks before leaving when there is something to lose; true when it asked (and the room stays).
  bool AskBeforeLeaving();
  void LeaveAnswered();
  bool answered_ = false;
  bool room_shown_ = true;
  double switched_at_ = -1e9;
};
