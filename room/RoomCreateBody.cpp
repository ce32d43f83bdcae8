/*
 * Turns a tap on a character button into a character in the room. The tap passes a chain of
 * refusals (locked picture, missing parent, full room, bad name) before the history is told and
 * the character is added, so a refused tap leaves no undo step.
 */
#include "room/RoomCreateBody.h"

#include "room/RoomHistory.h"

#include <charconv>
#include <string>

#include "shell/screen/SmallTools.h"
#include "platform/io/log.h"
#include "room/RoomPlacer.h"

using namespace platform;

void RoomCreateBody::Start() {
  button = node()->GetComponent<Button>();
  if (button) button->onClick.AddListener([this] { CreateBody(); });
  FindImage();
}

void RoomCreateBody::FindImage() {
  // Looked up on demand, so Locked also works before Start has run.
  if (!image && node()->childCount() > 0) image = node()->GetChild(0)->GetComponent<Image>();
}

bool RoomCreateBody::Locked() {
  FindImage();
  return !image || !image->sprite || image->sprite->name() == "lock";
}

void RoomCreateBody::CreateBody() {
  if (Locked()) {
    // Said rather than ignored: the button has no picture until that outfit is saved.
    if (SmallTools::_instance) SmallTools::_instance->ShowToast(kLockedToast, 0);
    return;
  }
  Node* parent = ParentTrans.get();
  if (!parent) return;
  if (parent->childCount() >= kMaxCharacters) {
    if (SmallTools::_instance) SmallTools::_instance->ShowToast(kFullToast, 0);
    return;
  }
  const std::string& name = node()->name();
  int slot = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), slot);
  // The whole name must be the number: "2" gives slot 2, while "2a" stops early and is refused.
  if (ec != std::errc() || end != name.data() + name.size()) {
    LogError() << "a character button must be named by its slot number, not " << name;
    return;
  }
  room::BeforeRoomChange();
  room::AddCharacter(slot, image->sprite, parent);
}
