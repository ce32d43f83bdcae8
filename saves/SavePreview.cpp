#include "saves/SavePreview.h"

#include "saves/Ports.h"
#include "shell/screen/PlayerManager.h"

using namespace platform;

RoutineHandle SavePreview::Show(std::vector<BodyJsonObjectPtr> records) {
  if (!showing_.isDone()) StopCoroutine(showing_);
  showing_ = StartCoroutine(ShowRoutine(std::move(records)));
  return showing_;
}

Routine SavePreview::ShowRoutine(std::vector<BodyJsonObjectPtr> records) {
  if (!character) co_return;
  // Whatever the new outfit lacks must not stay on from the old one (a coat taken off).
  for (int i = character->childCount() - 1; i >= saves::kFixedLayers; --i) Destroy(character->GetChild(i));
  co_await NextFrame{};
  if (!character || !PlayerManager::Instance) co_return;
  for (const auto& record : records) {
    if (!record || record->BigEquipTypeID == BigEquipTypeID::背景) continue;
    PlayerManager::Instance->ChangeBodyImage(record, character.get(), false);
  }
}
