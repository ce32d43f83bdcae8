/*
 * Swaps sprites on the slot buttons, which other code reads back by name to learn a slot's state.
 * Start opens the bought slots, and ChangeSelectButton moves the current mark, remembering its
 * last image.
 */
#include "saves/RoomButtonState.h"

#include "data/DataManager.h"
#include "saves/SlotList.h"

using namespace platform;

RoomButtonState* RoomButtonState::_instance = nullptr;

RoomButtonState::~RoomButtonState() {
  if (_instance == this) _instance = nullptr;
}

void RoomButtonState::Awake() {
  _instance = this;
}

void RoomButtonState::Start() {
  InitRoomSelect();
}

void RoomButtonState::OnEnable() {
  for (auto& camera : previewCameras)
    if (camera) camera->enabled(true);
}

void RoomButtonState::OnDisable() {
  for (auto& camera : previewCameras)
    if (camera) camera->enabled(false);
}

Image* RoomButtonState::button(int id) const {
  // Slot numbers start at 1: with six slots, 6 maps to index 5, while 0 and 7 give null.
  if (id < 1 || id > slotCount()) return nullptr;
  return RoomSaveButtonArr[id - 1].get();
}

void RoomButtonState::InitRoomSelect() {
  for (int n : saves::BoughtSlots(DataManager::LockRoom, slotCount()))
    if (Image* image = button(n)) image->sprite = NoSelectState;
}

void RoomButtonState::ChangeSelectButton(Image* current) {
  // Resetting comes first, so choosing the current image again leaves it marked.
  if (beforeSeleceImage) beforeSeleceImage->sprite = NoSelectState;
  if (current) current->sprite = SelectState;
  beforeSeleceImage = current;
}

void RoomButtonState::UpdateRoomSelect(int id) {
  if (Image* image = button(id)) image->sprite = NoSelectState;
}
