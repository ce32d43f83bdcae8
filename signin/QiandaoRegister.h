// The button that opens the sign-in calendar by hand, and the calendar's entry on the back-key stack.
#pragma once
#include "shell/screen/ReturnButton.h"
#include "platform/core/scene.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"

class QiandaoRegister : public platform::Component {
 public:
  static QiandaoRegister* _instance;

  // The calendar panel's close action (scene).
  platform::Ref<ReturnButton> rbButton;
  // The calendar's opening tween: the button plays it forward (scene).
  platform::Ref<platform::TweenAnimation> panelTween;

  ~QiandaoRegister() override;
  void Awake() override;
  void Start() override;
  // Puts the calendar's close action on the back-key stack, once while it is open.
  void QD();
  // The button: opens the calendar.
  void Open();

 private:
  bool registered_ = false;
};
