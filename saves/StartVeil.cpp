/*
 * Keeps the panel active but transparent and untouchable from Awake on, then closes it after the
 * delay unless Reveal cleared the flag first.
 */
#include "saves/StartVeil.h"

using namespace platform;

void StartVeil::Awake() {
  group = node()->GetComponent<CanvasGroup>();
  if (!group) group = node()->AddComponent<CanvasGroup>();
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
}

void StartVeil::Start() {
  Invoke("Close", seconds, [this] {
    if (!veiled_) return;
    // Makes the group visible before closing, so a later opening is not transparent.
    Reveal();
    node()->SetActive(false);
  });
}

void StartVeil::Reveal() {
  veiled_ = false;
  if (!group) return;
  group->alpha = 1;
  group->interactable = true;
  group->blocksRaycasts = true;
}
