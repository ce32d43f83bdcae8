#include "dressup/PaletteBack.h"

#include "shell/screen/ReturnButton.h"
#include "data/EventManager.h"

using namespace platform;

void PaletteBack::LateUpdate() {
  if (!panel || !close) return;
  const float now = panel->progress();
  auto& stack = EventManager::Instance().androidBack;
  if (now > last_ && !live_) {
    // Opening: one entry however often a hair tab is tapped.
    live_ = std::make_shared<bool>(true);
    index_ = stack.size();
    stack.push_back([entry = close->Entry(), live = live_] {
      if (!*live) return;
      *live = false;
      entry();
    });
  } else if (now <= 0 && live_ && !panel->isPlaying()) {
    // Closed. When the back key closed it the entry is gone already; when a tab did, it is still ours
    // on top and must not swallow the next back press.
    if (*live_ && stack.size() == index_ + 1) stack.pop_back();
    *live_ = false;
    live_.reset();
  }
  last_ = now;
}
