/*
 * Keeps the plus node's active state matched to the slot, switching it only on a change.
 */
#include "saves/EmptySlotMark.h"

using namespace platform;

void EmptySlotMark::LateUpdate() {
  if (!plus || !openAndEmpty) return;
  const bool show = openAndEmpty();
  if (plus->activeSelf() != show) plus->SetActive(show);
}
