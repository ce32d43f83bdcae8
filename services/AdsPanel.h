// The panel in front of a rewarded video: says what the video pays; its watch button starts the video
// (the panel stays open for another), its close button and the back key close it.
#pragma once
#include "data/Enums.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class ReturnButton;

class AdsPanel : public platform::Component {
 public:
  static AdsPanel* _instance;

  // "BG" (the panel), "BG/Image/Close" and "BG/Image/AdsButton", found when created.
  platform::Ref<platform::Node> BG;
  // What the panel's video pays: "+20 coins", or a plain thank-you for a video that pays nothing.
  platform::Ref<platform::Text> rewardText;

  ~AdsPanel() override;
  void Awake() override;

  // Shows the panel for a video paying the given reward.
  void OpenPanel(CurrentVideoFrom from = CurrentVideoFrom::active);
  bool open() const;
  CurrentVideoFrom reward() const { return from_; }

 private:
  CurrentVideoFrom from_ = CurrentVideoFrom::active;
  platform::Ref<ReturnButton> back_;
};
