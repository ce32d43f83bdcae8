#include "room/RoomSwitch.h"

#include "shell/screen/AudioManager.h"
#include "shell/screen/Tools.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "room/Ports.h"
#include "room/RoomHistory.h"
#include "shell/ui/Confirm.h"
#include "platform/core/routines.h"
#include "platform/io/i18n.h"

#include <string>

using namespace platform;

RoomSwitch* RoomSwitch::_instance = nullptr;

RoomSwitch::~RoomSwitch() {
  if (_instance == this) _instance = nullptr;
}

void RoomSwitch::Awake() {
  _instance = this;
}

void RoomSwitch::Start() {
  Show(false);
}

void RoomSwitch::Show(bool room) {
  room_shown_ = room;
  for (auto& n : dressupNodes)
    if (n) n->SetActive(!room);
  for (auto& n : roomNodes)
    if (n) n->SetActive(room);
}

bool RoomSwitch::switching() const {
  // After a switch at 10.0 s, taps count again from 10.35 s; the starting value of -1e9 lets the
  // very first tap through.
  return Time::time() - switched_at_ < kSwitchSettleSeconds;
}

void RoomSwitch::OnClickRoom() {
  if (switching()) return;
  if (Tools::_instance) Tools::_instance->OnClickRoom();
  if (AudioManager::_instance) AudioManager::_instance->ClickPlay();
  if (room_shown_) return;
  Show(true);
  switched_at_ = Time::time();
  // The closure can stay on the stack longer than this component lives, so it tests a Ref.
  Ref<RoomSwitch> self(this);
  // The back key goes back at once, as it always has; nothing is lost by it (the room stays as it is,
  // and the room's own way back asks about saving next time).
  EventManager::Instance().androidBack.push_back([self] {
    if (self) self->ShowDressup();
  });
}

void RoomSwitch::ShowDressup() {
  Show(false);
  switched_at_ = Time::time();
}

bool RoomSwitch::AskBeforeLeaving() {
  if (answered_ || !question) return false;
  // Until the player picks a room slot, the room on show is the first one's, which start-up laid out.
  const int picked = DataManager::Instance().SelectRoomSaveID, slot = picked < 1 ? 1 : picked;
  room::RoomHistory* history = room::RoomHistory::_instance;
  if (slot < 1 || !history || !history->Unsaved()) return false;
  Ref<RoomSwitch> self(this);
  question->Ask(N_("Save your room?"),
                i18n::Fill(i18n::Tr("Your changes are not in room {n} yet."), {{"n", std::to_string(slot)}}), N_("Save"),
                N_("Don't save"),
                [self] {
                  room::ports.saveRoom();
                  if (self) self->LeaveAnswered();
                },
                [self] {
                  if (self) self->LeaveAnswered();
                });
  return true;
}

void RoomSwitch::LeaveAnswered() {
  answered_ = true;
  OnClickDressup();
  answered_ = false;
}

void RoomSwitch::OnClickDressup() {
  if (switching() || !room_shown_) return;
  if (question && question->asking()) return;
  if (AskBeforeLeaving()) return;
  EventManager& events = EventManager::Instance();
  // The room's own entry lies beneath whatever was opened in the room; entries from before the room
  // stay. Each step removes one entry, so the loop ends.
  for (std::size_t steps = events.androidBack.size(); room_shown_ && steps > 0; --steps) events.OnAndroidReturn();
  if (room_shown_) ShowDressup();
}
