/*
 * Measures a label again whenever its text differs from the text last fitted.
 */
#include "economy/FitText.h"

#include <algorithm>

using namespace platform;

void FitText::Awake() {
  text_ = node()->GetComponent<Text>();
  if (text_) maxFontSize_ = text_->fontSize;
}

void FitText::LateUpdate() {
  if (text_ && (!done_ || text_->text() != fitted_)) Fit();
}

void FitText::Fit() {
  auto* rt = node()->GetComponent<RectTransform>();
  if (!text_ || !rt) return;
  const float width = rt->rect().width;
  // Restarting from the largest size lets a label grow back when its text gets shorter.
  int size = maxFontSize_;
  text_->fontSize = size;
  while (size > minFontSize && text_->preferredSize().x > width) {
    // An odd size cannot step past the minimum.
    size = std::max(minFontSize, size - 2);
    text_->fontSize = size;
  }
  fitted_ = text_->text();
  done_ = true;
}
