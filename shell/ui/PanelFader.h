// Keeps a panel's taps in step with its tween: from the moment it starts to open it takes taps and
// blocks what lies beneath; from the moment it starts to close it takes none. Its card pops in as it
// fades in. The panel's own tween (a fade of its canvas group) opens and closes it; without one, the
// panel takes taps once it is nearly shown.
#pragma once
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"

class PanelFader : public platform::Component {
 public:
  PanelFader();
  ~PanelFader() override;
  PanelFader(const PanelFader&) = delete;
  PanelFader& operator=(const PanelFader&) = delete;

  // The panel's card; scaled from a little smaller to full size as the panel fades in (optional).
  platform::Ref<platform::Node> card;
  // A panel that wants the player's whole attention (a purchase dialog, the daily calendar): while it is
  // shown, what the top bar opens (the shop) stays shut and its buttons stand aside.
  bool modal = false;

  void Awake() override;
  void Update() override;
  // Fully shown and taking taps.
  bool isOpen() const;
  // How far it is shown, 0 … 1.
  float shown() const;
  // How far the most shown modal panel of the live scenes is shown, 0 … 1; with over, only the modal
  // panels drawn over that node count (a later sibling of it or of one of its ancestors).
  static float ModalShown(const platform::Node* over = nullptr);
  // a is drawn after, so over, b: under their nearest common ancestor a's branch comes later.
  static bool DrawnOver(const platform::Node* a, const platform::Node* b);

 private:
  void Apply();
  platform::Ref<platform::CanvasGroup> group;
  platform::Ref<platform::TweenAnimation> tween;
  static std::vector<PanelFader*>& Live();
};
