#include "room/ClearRoom.h"

#include "platform/ui/ui.h"
#include "room/RoomHistory.h"
#include "room/RoomPlacer.h"

using namespace platform;

ClearRoom* ClearRoom::_instance = nullptr;

ClearRoom::~ClearRoom() {
  if (_instance == this) _instance = nullptr;
}

void ClearRoom::Awake() {
  _instance = this;
  if (auto* button = node()->GetComponent<Button>()) button->onClick.AddListener([this] { Clear(); });
}

void ClearRoom::Clear() {
  room::BeforeRoomChange();
  ClearRoomFunction(room::RoomTransform());
}

void ClearRoom::ClearRoomFunction(Node* ClearParent) {
  room::ClearRoomFunction(ClearParent);
}
