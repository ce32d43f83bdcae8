/*
 * Keeps the slot row's frames and preview cameras in step with what is bought and selected. Awake
 * publishes the instance; Start opens the frames of the bought slots and a second later invokes
 * slot 1's button, so start-up goes through the same click handlers as a tap. No separate lock
 * flag is kept here: the frame's sprite is itself the state that OnClickBodySave reads back.
 */
#include "saves/SelectBodySave.h"

#include "data/DataManager.h"
#include "platform/io/log.h"
#include "saves/Ports.h"
#include "saves/SavePreview.h"
#include "saves/SlotList.h"

using namespace platform;

SelectBodySave* SelectBodySave::_instance = nullptr;

namespace {
bool IsLock(const Image* image) {
  return image && image->sprite && image->sprite->name() == "lock";
}
}  // namespace

SelectBodySave::~SelectBodySave() {
  if (_instance == this) _instance = nullptr;
}

void SelectBodySave::Awake() {
  _instance = this;
}

void SelectBodySave::Start() {
  InitBodySelect();
  Invoke("Init", 1.0f, [this] { Init(); });
}

void SelectBodySave::OnEnable() {
  SetPreviewCameras(true);
}

void SelectBodySave::OnDisable() {
  SetPreviewCameras(false);
}

// Previews draw only while someone can see them.
void SelectBodySave::SetPreviewCameras(bool on) {
  for (auto& [id, target] : DataManager::Instance().SaveIDAndTargetTransform()) {
    SavePreview* preview = target ? target->GetComponentInParent<SavePreview>() : nullptr;
    if (preview && preview->camera) preview->camera->enabled(on);
  }
}

Image* SelectBodySave::frame(int id) const {
  // Slot 1 sits at index 0; an id outside 1 to slotCount(), such as 0, gives null, which callers
  // check.
  if (id < 1 || id > slotCount()) return nullptr;
  return AllSave[id - 1].get();
}

void SelectBodySave::InitBodySelect() {
  for (int n : saves::BoughtSlots(DataManager::LockBody, slotCount())) {
    Image* image = frame(n);
    if (!image) continue;
    image->sprite = noSelectSprite;
    if (Node* slot = image->node()->parent(); slot && slot->childCount() > 1)
      slot->GetChild(1)->SetActive(true);
  }
}

void SelectBodySave::Init() {
  if (Image* first = frame(1))
    if (auto* button = first->node()->parent()->GetComponent<Button>()) button->onClick.Invoke();
}

void SelectBodySave::OnClickBodySave(int id) {
  // Locked frames are passed over, since overwriting the lock sprite would lose the sign that the
  // slot is shut.
  for (auto& image : AllSave)
    if (image && !IsLock(image.get())) image->sprite = noSelectSprite;
  if (Image* selected = frame(id)) selected->sprite = selectSprite;
}

void SelectBodySave::UpdateRoomSelect(int id) {
  if (Image* image = frame(id)) image->sprite = noSelectSprite;
}

void SelectBodySave::LockHair(int id) {
  auto& previews = DataManager::Instance().SaveIDAndTargetTransform();
  // Every preview is switched off first, so an id without a preview leaves none following.
  for (auto& [slot, target] : previews)
    if (target) saves::ports.followPalette(target.get(), false);
  if (auto it = previews.find(static_cast<std::int16_t>(id)); it != previews.end() && it->second)
    saves::ports.followPalette(it->second.get(), true);
}
