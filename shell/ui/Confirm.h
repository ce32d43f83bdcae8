// A short yes-or-no question on a card over the whole screen, the one question panel of the kit.
// Two kinds are built from it:
// - the scene's question ("Confirm"), asked before something the player made would be lost (a look or a
//   room not saved yet): "Yes" runs the action it was asked for, exactly as it would have run without
//   the question; "No", the back key or a tap beside the card leave everything as it was;
// - a choice between two actions with a title and a line ("Save your room?" — "Save" / "Don't save"):
//   each answer runs its own action, and only the back key takes it away unanswered.
// Built last on its canvas so it is drawn over every panel before it; while it shows it blocks what lies
// beneath. A question already open keeps its place: a second one is dropped.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/scene.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"

struct ConfirmDef {
  std::string name = "Confirm";
  // A title over a smaller line; without, one question in the middle of the card.
  bool titled = false;
  // A tap beside the card takes the question away unanswered (where "No" does nothing either).
  bool tapBesideCancels = true;
  // The scene's question, reached through _instance and AskFirst.
  bool sceneQuestion = true;
};

class Confirm : public platform::Component {
 public:
  static Confirm* _instance;
  static constexpr const char* kPath = "Confirm";

  // Builds the hidden question panel on a canvas.
  static Confirm* Build(platform::Node* canvas, const ConfirmDef& def = {});
  // Asks through the scene's panel; with no panel the action runs at once (nothing to ask with).
  static void AskFirst(const std::string& question, const std::string& yes, const std::string& no,
                       std::function<void()> onYes);

  ~Confirm() override;
  // Shows the question; "No" does nothing but close it.
  void Ask(const std::string& question, const std::string& yes, const std::string& no,
           std::function<void()> onYes);
  // Shows a titled question whose answers each run their action.
  void Ask(const std::string& title, const std::string& line, const std::string& yes, const std::string& no,
           std::function<void()> onYes, std::function<void()> onNo);
  // Closes the question; the answer's action runs after the panel has started to close.
  void Answer(bool yes);
  // Takes the question away unanswered (the back key).
  void Dismiss();
  // A question is showing (or opening).
  bool asking() const { return asking_; }
  // The question (the title of a titled one).
  const std::string& question() const { return question_; }

  // Scene parts, set by Build. A titled panel has a line under its question.
  platform::Ref<platform::TweenAnimation> fade;
  platform::Ref<platform::Text> questionText, lineText;
  platform::Ref<platform::Text> yesText, noText;

 private:
  void Show(const std::string& question, const std::string& line, const std::string& yes,
            const std::string& no, std::function<void()> onYes, std::function<void()> onNo);
  void Close();
  std::function<void()> onYes_, onNo_;
  std::string question_;
  bool asking_ = false;
  // Held by this question's entry on the back-key stack; gone once the entry is popped.
  std::weak_ptr<int> entry_;
};
