/*
 * Keeps the living panels in one shared list, joined on construction and left on destruction, and
 * answers from it whether one holds the screen.
 */
#include "shell/ui/ModalPanel.h"

#include <algorithm>

#include "platform/ui/ui.h"
#include "shell/ui/PanelFader.h"

using namespace platform;

ModalPanel::ModalPanel() {
  Live().push_back(this);
}

ModalPanel::~ModalPanel() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

std::vector<ModalPanel*>& ModalPanel::Live() {
  static std::vector<ModalPanel*> live;
  return live;
}

bool ModalPanel::AnyOpen() {
  for (const ModalPanel* panel : Live()) {
    if (!panel->node()->activeInHierarchy()) continue;
    const auto* group = panel->node()->GetComponent<CanvasGroup>();
    // Without a canvas group a panel has no fade, so being active is enough.
    if (!group || group->alpha > 0.01f) return true;
  }
  return PanelFader::ModalShown() > 0.01f;
}
