/*
 * Turns the body's local x into button opacity; at 125 of 250 the buttons stop taking taps.
 */
#include "saves/StandAsideFade.h"

#include <algorithm>

using namespace platform;

void StandAsideFade::LateUpdate() {
  const float aside = body && slide > 0 ? std::clamp(body->localPosition().x / slide, 0.0f, 1.0f) : 0.0f;
  for (auto& group : buttons) {
    if (!group) continue;
    group->alpha = 1 - aside;
    group->interactable = group->blocksRaycasts = aside < 0.5f;
  }
}
