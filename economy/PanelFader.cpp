/*
 * Derives the card's size and whether the panel takes taps from its canvas group, on waking and
 * again on each update.
 */
#include "economy/PanelFader.h"

#include <algorithm>

#include "platform/tween.h"
#include "shell/PanelGate.h"

using namespace platform;

void PanelFader::Awake() {
  group = node()->GetComponent<CanvasGroup>();
  tween = node()->GetComponent<TweenAnimation>();
  Apply();
}

void PanelFader::Update() {
  Apply();
}

float PanelFader::shown() const {
  return group ? group->alpha : 1.0f;
}

bool PanelFader::isOpen() const {
  return shown() >= 0.999f;
}

void PanelFader::Apply() {
  if (!group) return;
  if (tween) {
    PanelGate::Apply(*group, *tween);
  } else {
    group->interactable = group->blocksRaycasts = group->alpha > 0.9f;
  }
  if (card) {
    // Alpha 0 gives scale 0.86 and alpha 1 gives 1; OutBack overshoots in between, so the card
    // briefly exceeds full size.
    const float s = 0.86f + 0.14f * EaseValue(Ease::OutBack, std::clamp(group->alpha, 0.0f, 1.0f));
    card->localScale({s, s, 1});
  }
}
