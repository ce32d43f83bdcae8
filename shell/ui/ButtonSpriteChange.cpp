/*
 * Switches the item panel between folded and unfolded on each tap, keeping tween, character height
 * and icon in step.
 */
#include "shell/ui/ButtonSpriteChange.h"
#include "shell/ui/Style.h"

using namespace platform;

void ButtonSpriteChange::Start() {
  image = node()->GetComponent<Image>();
  if (auto* button = node()->GetComponent<Button>()) button->onClick.AddListener([this] { OnClickButton(); });
}

void ButtonSpriteChange::OnClickButton() {
  // State still holds the side being left: true folds, so bodyPos goes to local y 50; false brings
  // it back to 250.
  if (State) {
    if (dta) dta->DOPlayForward();
    if (bodyPos) Tweens::DOLocalMoveY(bodyPos.get(), 50, style::motion::kShift);
    if (image) image->sprite = shen;
    State = false;
  } else {
    if (dta) dta->DOPlayBackwards();
    if (bodyPos) Tweens::DOLocalMoveY(bodyPos.get(), 250, style::motion::kShift);
    if (image) image->sprite = suo;
    State = true;
  }
}
