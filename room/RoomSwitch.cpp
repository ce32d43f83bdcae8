#include "room/RoomSwitch.h"

#include "shell/screen/AudioManager.h"
#include "shell/screen/Tools.h"
#include "data/EventManager.h"
#include "platform/core/routines.h"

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
  return Time::time() - switched_at_ < kSwitchSettleSeconds;
}

void RoomSwitch::OnClickRoom() {
  if (switching()) return;
  if (Tools::_instance) Tools::_instance->OnClickRoom();
  if (AudioManager::_instance) AudioManager::_instance->ClickPlay();
  if (room_shown_) return;
  Show(true);
  switched_at_ = Time::time();
  Ref<RoomSwitch> self(this);
  EventManager::Instance().androidBack.push_back([self] {
    if (self) self->ShowDressup();
  });
}

void RoomSwitch::ShowDressup() {
  Show(false);
  switched_at_ = Time::time();
}

void RoomSwitch::OnClickDressup() {
  if (switching() || !room_shown_) return;
  EventManager& events = EventManager::Instance();
  // The room's own entry lies beneath whatever was opened in the room; entries from before the room
  // stay. Each step removes one entry, so the loop ends.
  for (std::size_t steps = events.androidBack.size(); room_shown_ && steps > 0; --steps) events.OnAndroidReturn();
  if (room_shown_) ShowDressup();
}
