// A question with two answers on a card over the screen ("Save your room?" — "Save" / "Don't save"),
// built once and asked as often as needed. While it shows it blocks what lies beneath; the back key
// takes it away unanswered, as does neither answer.
#pragma once
#include <functional>
#include <string>

#include "platform/core/scene.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"

class ConfirmPanel : public platform::Component {
 public:
  // The panel under canvas (drawn over what canvas already holds), hidden until asked.
  static ConfirmPanel* Build(platform::Node* canvas, const std::string& name);

  // Shows the question; the answer the player taps runs once the panel has started to close.
  void Ask(const std::string& title, const std::string& line, const std::string& yesLabel,
           const std::string& noLabel, std::function<void()> yes, std::function<void()> no);
  // Shown, or opening.
  bool asking() const { return asking_; }
  // Answers as a tap would (true: the first answer).
  void Answer(bool yes);
  // Takes the question away unanswered (the back key).
  void Dismiss();

  platform::Ref<platform::TweenAnimation> fade;
  platform::Ref<platform::Text> title, line, yesText, noText;

 private:
  std::function<void()> yes_, no_;
  bool asking_ = false;
  void Close();
};
