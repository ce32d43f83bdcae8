// A short yes-or-no question over the whole screen, asked before something the player made would be
// lost (a look or a room not saved yet). "Yes" runs the action it was asked for, exactly as it would
// have run without the question; "No", the back key or a tap beside the card leave everything as it was.
// One panel per scene, built last on its canvas so it is drawn over every other panel.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/scene.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"

class Confirm : public platform::Component {
 public:
  static Confirm* _instance;
  static constexpr const char* kPath = "Confirm";

  // Builds the hidden question panel on a canvas.
  static Confirm* Build(platform::Node* canvas);
  // Asks through the scene's panel; with no panel the action runs at once (nothing to ask with).
  static void AskFirst(const std::string& question, const std::string& yes, const std::string& no,
                       std::function<void()> onYes);

  ~Confirm() override;
  void Awake() override;
  // Shows the question. A question already open keeps its place: the second one is dropped.
  void Ask(const std::string& question, const std::string& yes, const std::string& no,
           std::function<void()> onYes);
  // Closes the question; yes runs its action after the panel has started to close.
  void Answer(bool yes);
  // A question is showing (or opening).
  bool asking() const { return asking_; }
  const std::string& question() const { return question_; }

  // Scene parts, set by Build.
  platform::Ref<platform::TweenAnimation> fade;
  platform::Ref<platform::Text> questionText;
  platform::Ref<platform::Text> yesText, noText;

 private:
  std::function<void()> onYes_;
  std::string question_;
  bool asking_ = false;
  // Held by this question's entry on the back-key stack; gone once the entry is popped.
  std::weak_ptr<int> entry_;
};
