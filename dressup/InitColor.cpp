#include "dressup/InitColor.h"

#include "platform/ui/ui.h"

using namespace platform;

InitColor* InitColor::_instance = nullptr;

InitColor::~InitColor() {
  if (_instance == this) _instance = nullptr;
}

void InitColor::Awake() {
  _instance = this;
  Invoke("Init", 2, [this] { Init(); });
}

void InitColor::Init() {
  if (isInit) return;
  if (colourChosen) {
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

void InitColor::ResetBodyColor() {
  const int count = node()->childCount();
  if (count == 0) return;
  if (auto* button = node()->GetChild(count - 1)->GetComponent<Button>()) button->onClick.Invoke();
}
