// Keeps a panel's taps in step with its tween: from the moment it starts to open it takes taps and
// blocks what lies beneath; from the moment it starts to close it takes none. Its card pops in as it
// fades in. The panel's own tween (a fade of its canvas group) opens and closes it.
#pragma once
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"

class PanelFader : public platform::Component {
 public:
  // The panel's card; scaled from a little smaller to full size as the panel fades in (optional).
  platform::Ref<platform::Node> card;

  void Awake() override;
  void Update() override;
  // Fully shown and taking taps.
  bool isOpen() const;
  // How far it is shown, 0 … 1.
  float shown() const;

 private:
  void Apply();
  platform::Ref<platform::CanvasGroup> group;
  platform::Ref<platform::TweenAnimation> tween;
};
