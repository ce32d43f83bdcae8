#include "shell/SelectBGctr.h"

SelectBGctr* SelectBGctr::_instance = nullptr;

SelectBGctr::~SelectBGctr() {
  if (_instance == this) _instance = nullptr;
}

// Also set at creation so that a tab's first-frame click never finds it missing.
void SelectBGctr::Awake() {
  _instance = this;
}

void SelectBGctr::Start() {
  _instance = this;
}

void SelectBGctr::ChangeBG(platform::Image* image) {
  // The old image is cleared first, so choosing the same tab again still ends lit; null just
  // clears the highlight.
  if (preImage) preImage->sprite = unSelectBG;
  if (image) image->sprite = selectBG;
  preImage = image;
}
