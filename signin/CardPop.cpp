#include "signin/CardPop.h"

#include <algorithm>

#include "platform/tween.h"

using namespace platform;

float CardPop::shown() const {
  auto* group = node()->GetComponent<CanvasGroup>();
  return group ? group->alpha : 1.0f;
}

void CardPop::LateUpdate() {
  auto* group = node()->GetComponent<CanvasGroup>();
  if (!group) return;
  // Only a panel that has nearly finished opening takes taps, so a closing one never swallows them.
  const bool live = group->alpha > 0.9f;
  group->interactable = live;
  group->blocksRaycasts = live;
  if (card) {
    const float s = 0.8f + 0.2f * EaseValue(Ease::OutBack, std::clamp(group->alpha, 0.0f, 1.0f));
    card->localScale({s, s, 1});
  }
}
