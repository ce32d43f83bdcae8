/*
 * Empties the room from a tap on the button of the same node. An empty room is cleared at once,
 * otherwise Clear waits for the answer; either way the undo history is told before anything is
 * removed.
 */
#include "room/ClearRoom.h"

#include "platform/ui/ui.h"
#include "room/RoomHistory.h"
#include "room/RoomPlacer.h"
#include "shell/ui/Confirm.h"

using namespace platform;

ClearRoom* ClearRoom::_instance = nullptr;

ClearRoom::~ClearRoom() {
  if (_instance == this) _instance = nullptr;
}

void ClearRoom::Awake() {
  _instance = this;
  if (auto* button = node()->GetComponent<Button>()) button->onClick.AddListener([this] { AskToClear(); });
}

void ClearRoom::AskToClear() {
  if (room::PlacedObjects(room::RoomTransform()).empty()) {
    Clear();
    return;
  }
  // The Ref turns a late answer into nothing if this component is gone.
  Ref<ClearRoom> self(this);
  Confirm::AskFirst(kQuestion, N_("Empty it"), N_("Keep"), [self] {
    if (self) self->Clear();
  });
}

void ClearRoom::Clear() {
  room::BeforeRoomChange();
  ClearRoomFunction(room::RoomTransform());
}

void ClearRoom::ClearRoomFunction(Node* ClearParent) {
  room::ClearRoomFunction(ClearParent);
}
