/*
 * Turns the body's x into a fraction each frame and blends button positions and fades by it.
 */
#include "dressup/ToolColumn.h"

#include <algorithm>

using namespace platform;

float ToolColumn::aside() const {
  if (!body || slide <= clearUntil) return 0;
  // With the defaults, x = 200 gives (200 - 150) / (250 - 150) = 0.5. The guard above keeps the
  // divisor positive.
  return std::clamp((body->localPosition().x - clearUntil) / (slide - clearUntil), 0.0f, 1.0f);
}

void ToolColumn::LateUpdate() {
  const float t = aside();
  for (const Entry& e : entries)
    if (e.button)
      e.button->anchoredPosition(
          {e.home.x + (e.aside.x - e.home.x) * t, e.home.y + (e.aside.y - e.home.y) * t});
  for (const auto& group : fades)
    if (group) {
      group->alpha = 1 - t;
      group->interactable = group->blocksRaycasts = t < 0.5f;
    }
}
