/*
 * Finds the canvas group on the panel's own node at start and keeps it for derived panels.
 */
#include "shell/screen/EquipBase.h"

void EquipBase::Start() {
  canvasGroup = node()->GetComponent<platform::CanvasGroup>();
}
