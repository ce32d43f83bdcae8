#include "shell/screen/ResetBody.h"

#include "platform/ui/tween.h"
#include "platform/ui/ui.h"

using namespace platform;

void ResetBody::Start() {
  if (auto* button = node()->GetComponent<Button>()) button->onClick.AddListener([this] { ResetBodyPos(); });
}

void ResetBody::ResetBodyPos() {
  if (!Body) return;
  // A running shift (palette, fold) would carry the character off again.
  Tweens::DOKill(Body.get());
  Body->localPosition({0, 250, 0});
}
