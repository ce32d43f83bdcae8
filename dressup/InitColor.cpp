/*
 * Presses the button on the node's last child one time after start, unless a colour is already in
 * place. Awake schedules Init, which schedules itself again while the node has no children and
 * does nothing more once isInit is set.
 */
#include "dressup/InitColor.h"

#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "shell/screen/PlayerManager.h"

using namespace platform;

InitColor* InitColor::_instance = nullptr;

InitColor::~InitColor() {
  // A later instance may have taken the pointer in its own Awake, so it is cleared just when it
  // still refers to this one.
  if (_instance == this) _instance = nullptr;
}

void InitColor::Awake() {
  _instance = this;
  Invoke("Init", 2, [this] { Init(); });
}

void InitColor::Init() {
  if (isInit) return;
  // A tint she shows was put on by the player or by restoring a saved look: it stays.
  if (colourChosen || HairShowsTint()) {
    isInit = true;
    return;
  }
  if (node()->childCount() > 0) {
    ResetBodyColor();
    isInit = true;
  } else {
    Invoke("Init", 2, [this] { Init(); });
  }
}

bool InitColor::HairShowsTint() {
  Node* character = PlayerManager::Instance ? PlayerManager::Instance->PlayerTransform.get() : nullptr;
  if (!character) return false;
  for (const char* layer : {"FrontHair/white", "backHair/white"})
    if (Node* tint = character->Find(layer))
      if (auto* renderer = tint->GetComponent<SpriteRenderer>(); renderer && renderer->sprite) return true;
  return false;
}

void InitColor::ResetBodyColor() {
  const int count = node()->childCount();
  if (count == 0) return;
  if (auto* button = node()->GetChild(count - 1)->GetComponent<Button>()) button->onClick.Invoke();
}
