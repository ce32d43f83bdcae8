/*
 * Caches the node's canvas group; an override of Start must call this one.
 */
#include "shell/EquipBase.h"

void EquipBase::Start() {
  canvasGroup = node()->GetComponent<platform::CanvasGroup>();
}
