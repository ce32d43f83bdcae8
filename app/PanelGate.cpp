/*
 * Each late update sets the canvas group's two tap flags from the tween, or from its alpha when
 * there is no tween.
 */
#include "app/PanelGate.h"

bool PanelGate::Opening(const platform::TweenAnimation& tween) {
  // A tween resting at progress 0 counts as closed.
  return !tween.isBackwards() && (tween.isPlaying() || tween.progress() > 0);
}

void PanelGate::LateUpdate() {
  if (auto* group = node()->GetComponent<platform::CanvasGroup>()) {
    auto* tween = node()->GetComponent<platform::TweenAnimation>();
    const bool shown = tween ? Opening(*tween) : group->alpha > 0.5f;
    group->interactable = shown;
    group->blocksRaycasts = shown;
  }
}
