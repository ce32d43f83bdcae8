/*
 * Derives a canvas group's two tap flags from its tween's direction, progress and playing state,
 * afresh at each late update.
 */
#include "shell/ui/PanelGate.h"

bool PanelGate::Opening(const platform::TweenAnimation& tween) {
  return !tween.isBackwards() && (tween.isPlaying() || tween.progress() > 0);
}

bool PanelGate::Opened(const platform::TweenAnimation& tween) {
  return !tween.isBackwards() && !tween.isPlaying() && tween.progress() >= 1;
}

void PanelGate::Apply(platform::CanvasGroup& group, const platform::TweenAnimation& tween) {
  group.interactable = Opened(tween);
  // Opening turns false as soon as the tween runs backwards; from then on the remaining alpha
  // alone keeps taps blocked.
  group.blocksRaycasts = Opening(tween) || group.alpha > 0;
}

void PanelGate::LateUpdate() {
  auto* group = node()->GetComponent<platform::CanvasGroup>();
  if (!group) return;
  if (auto* tween = node()->GetComponent<platform::TweenAnimation>()) {
    Apply(*group, *tween);
  } else {
    group->interactable = group->blocksRaycasts = group->alpha > 0.5f;
  }
}
