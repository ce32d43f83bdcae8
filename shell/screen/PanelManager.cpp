/*
 * Shows one category panel at a time by switching canvas groups, with separate but parallel state
 * for dress-up and room. A setter moves the current category to "before", stores the new one, then
 * hides the old group and shows the new.
 */
#include "shell/screen/PanelManager.h"

#include <stdexcept>

using platform::CanvasGroup;

namespace {
void Show(CanvasGroup* cg, bool shown) {
  if (!cg) return;
  // Alpha only makes the panel invisible; the other two flags keep it from taking taps while
  // hidden.
  cg->alpha = shown ? 1.0f : 0.0f;
  cg->interactable = shown;
  cg->blocksRaycasts = shown;
}

template <class Map, class Key>
CanvasGroup* GroupOf(Map& map, Key key) {
  auto it = map.find(key);
  // Looking up with find rather than [] keeps a missing category from being added as an empty
  // entry.
  if (it == map.end()) throw std::out_of_range("no panel registered for the category shown before");
  return it->second.get();
}
}  // namespace

void PanelManager::CurrentType(BigEquipTypeID value) {
  // The old value must be saved before it is overwritten, since SelectButtonClick hides whatever
  // beforeType names.
  beforeType = currentType;
  currentType = value;
  SelectButtonClick(value);
}

void PanelManager::RoomCurrentType(RoomEquipTypeID value) {
  roomBeforeType = roomCurrentType;
  roomCurrentType = value;
  roomSelectButtonClick(value);
}

void PanelManager::SelectButtonClick(BigEquipTypeID equipType) {
  auto it = EquipDic_Camvas.find(equipType);
  if (it == EquipDic_Camvas.end()) return;
  // Hiding comes first, so choosing the same category twice ends with its panel shown.
  DisBeforePanel(GroupOf(EquipDic_Camvas, beforeType));
  ActiveCurrentSelectPanel(it->second.get());
}

void PanelManager::DisBeforePanel(CanvasGroup* cg) {
  Show(cg, false);
}

void PanelManager::ActiveCurrentSelectPanel(CanvasGroup* cg) {
  Show(cg, true);
}

void PanelManager::roomSelectButtonClick(RoomEquipTypeID equipType) {
  auto it = roomEquipDic_Camvas.find(equipType);
  if (it == roomEquipDic_Camvas.end()) return;
  // The lookup throws before either room panel is touched if the previous category has no entry.
  roomDisBeforePanel(GroupOf(roomEquipDic_Camvas, roomBeforeType));
  roomActiveCurrentSelectPanel(it->second.get());
}

void PanelManager::roomDisBeforePanel(CanvasGroup* cg) {
  Show(cg, false);
}

void PanelManager::roomActiveCurrentSelectPanel(CanvasGroup* cg) {
  Show(cg, true);
}
