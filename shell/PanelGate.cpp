/*
 * Takes input only above half alpha; at exactly 0.5 it is off.
 */
#include "shell/PanelGate.h"

void PanelGate::LateUpdate() {
  if (auto* group = node()->GetComponent<platform::CanvasGroup>()) {
    const bool shown = group->alpha > 0.5f;
    group->interactable = shown;
    group->blocksRaycasts = shown;
  }
}
