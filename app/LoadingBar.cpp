/*
 * Each frame, turns the progress of the load held by a FrameImage or Loading component into the
 * bar's width and the percent label.
 */
#include "app/LoadingBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/FrameImage.h"
#include "app/Loading.h"
#include "platform/io/i18n.h"

using namespace platform;

void LoadingBar::Update() {
  std::shared_ptr<SceneLoad> op;
  if (Scene* scene = node()->scene()) {
    for (auto* f : scene->FindObjectsOfType<FrameImage>(true))
      if (f->operation) op = f->operation;
    for (auto* l : scene->FindObjectsOfType<Loading>(true))
      if (l->operation) op = l->operation;
  }
  // Progress 0.45 gives 0.5, shown as 50%; while no load is found, the last fraction stays.
  if (op) fraction_ = std::clamp(op->progress() / 0.9f, 0.0f, 1.0f);
  if (fill) fill->sizeDelta.x = fullWidth * fraction_;
  if (label) label->text(i18n::Fill(i18n::Tr("Loading {percent}%"),
                                     {{"percent", std::to_string(static_cast<int>(std::floor(fraction_ * 100)))}}));
}
