#include "shell/ui/PanelFader.h"

#include <algorithm>

#include "platform/ui/tween.h"
#include "shell/ui/PanelGate.h"

using namespace platform;

std::vector<PanelFader*>& PanelFader::Live() {
  static std::vector<PanelFader*> live;
  return live;
}

PanelFader::PanelFader() {
  Live().push_back(this);
}

PanelFader::~PanelFader() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

float PanelFader::ModalShown(const Node* over) {
  float most = 0;
  for (const PanelFader* fader : Live())
    if (fader->modal && fader->group && fader->node()->activeInHierarchy() &&
        (!over || DrawnOver(fader->node(), over)))
      most = std::max(most, fader->group->alpha);
  return most;
}

bool PanelFader::DrawnOver(const Node* a, const Node* b) {
  std::vector<const Node*> up;
  for (const Node* n = b; n; n = n->parent()) up.push_back(n);
  // Climb from a until its chain meets b's; the children of the meeting node on each side decide.
  const Node* below = nullptr;
  for (const Node* n = a; n; below = n, n = n->parent()) {
    auto met = std::find(up.begin(), up.end(), n);
    if (met == up.end()) continue;
    if (met == up.begin() || !below) return below != nullptr;  // b is a's ancestor: a draws over it
    return below->GetSiblingIndex() > (*(met - 1))->GetSiblingIndex();
  }
  return true;  // no common ancestor (another root or canvas): counted, to be safe
}

void PanelFader::Awake() {
  group = node()->GetComponent<CanvasGroup>();
  tween = node()->GetComponent<TweenAnimation>();
  Apply();
}

void PanelFader::Update() {
  Apply();
}

float PanelFader::shown() const {
  return group ? group->alpha : 1.0f;
}

bool PanelFader::isOpen() const {
  return shown() >= 0.999f;
}

void PanelFader::Apply() {
  if (!group) return;
  if (tween) {
    PanelGate::Apply(*group, *tween);
  } else {
    group->interactable = group->blocksRaycasts = group->alpha > 0.9f;
  }
  if (card) {
    const float s = 0.86f + 0.14f * EaseValue(Ease::OutBack, std::clamp(group->alpha, 0.0f, 1.0f));
    card->localScale({s, s, 1});
  }
}
