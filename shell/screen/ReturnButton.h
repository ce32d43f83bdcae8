// A panel's close action for the back-key stack, and the on-screen back button that pops that stack.
#pragma once
#include <functional>
#include <memory>

#include "platform/core/scene.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"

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


  void Start() override;
  // Pushes this panel's close action on the back-key stack, once per showing: while an entry of it is
  // on the stack a second call does nothing.
  void Register();
  // The close action as a stack entry; it counts as this button's entry for registered().
  std::function<void()> Entry();
  // An entry of this button is on the back-key stack (its panel is showing).
  bool registered() const { return !entry_.expired(); }
  // It closes a panel (as opposed to the plain on-screen back key, which pops whatever is newest).
  bool closesPanel() const;
  void OnClickBack();

 private:
  void OnClick();
  platform::Ref<platform::Button> button;
  std::weak_ptr<int> entry_;
  bool madeEntry_ = false;
};
