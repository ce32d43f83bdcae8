// A panel's close action for the back-key stack, and the on-screen back button that pops that stack.
#pragma once
#include <functional>

#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"

class ResetBody;

class ReturnButton : public platform::Component {
 public:
  // Closing this panel may show an interstitial advert.
  bool isPlayChaPing = false;
  platform::Ref<platform::TweenAnimation> doBack1, doBack2;  // played backward on close
  platform::Ref<platform::TweenAnimation> doPlay1, doPlay2;  // played forward on close
  platform::Ref<platform::Node> disObject;                   // activated on close
  platform::Ref<platform::Node> showObject;                  // deactivated on close
  platform::Ref<ResetBody> resetBody;                        // puts the character back on close

  // The advert manager's interstitial request; none until adverts exist.
  static inline std::function<void()> showInterstitial;

  void Start() override;
  // Pushes this panel's close action on the back-key stack.
  void Register();
  void OnClickBack();

 private:
  platform::Ref<platform::Button> button;
};
