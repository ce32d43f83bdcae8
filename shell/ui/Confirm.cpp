/*
 * Asks a yes-or-no question on a card and runs the action of the answer given. Build makes the
 * hidden panel once; both forms of Ask go through Show, which sets the words, keeps the actions,
 * starts the fade and pushes an entry on the shared androidBack stack. Answer and Dismiss end in
 * Close, which takes that entry off again and drops both actions. asking_ guards the cycle: Show
 * refuses while it is true, Answer and Dismiss do nothing while it is false.
 */
#include "shell/ui/Confirm.h"

#include "data/EventManager.h"
#include "platform/io/i18n.h"
#include "platform/ui/translated.h"
#include "shell/ui/Kit.h"
#include "shell/ui/PanelFader.h"
#include "shell/ui/Style.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"

using namespace platform;
using namespace ui_kit;

Confirm* Confirm::_instance = nullptr;

namespace {

// The card, a little above the middle of the screen, and what is on it (from its top edge, and its
// answers from its bottom edge).
constexpr Vec2 kCardSize{860, 560};
constexpr Vec2 kCardPos{0, 40};
constexpr Vec2 kQuestionPos{0, -60}, kQuestionSize{760, 250};
constexpr Vec2 kTitlePos{0, -70}, kTitleSize{740, 90};
constexpr Vec2 kLinePos{0, -180}, kLineSize{740, 120};
constexpr Vec2 kAnswerSize{340, 128};
// The answers stand at x -195 and 195: 390 apart, less their width of 340, leaves a gap of 50
// between them.
constexpr float kAnswerX = 195, kAnswerY = 70;

// Gives back the label rather than the button, so that Show can reword it for each question. The
// name doubles as the first label and must not be empty: PillButton makes the "Text" child looked
// up here only for a label with words.
Text* AnswerButton(Node* card, const std::string& name, float x, Tone tone, std::function<void()> tap) {
  Button* button = PillButton(card, {.name = name,
                                     .label = name,
                                     .tone = tone,
                                     .pos = {x, kAnswerY},
                                     .size = kAnswerSize,
                                     .anchor = {0.5f, 0},
                                     .textSize = style::text::kLabel});
  button->onClick.AddListener(std::move(tap));
  return button->node()->Find("Text")->GetComponent<Text>();
}

}  // namespace

Confirm* Confirm::Build(Node* canvas, const ConfirmDef& def) {
  Node* panel = Fill(canvas, def.name);
  PanelFader* fader = nullptr;
  TweenAnimation* tween = FadeTween(panel, &fader);
  auto* confirm = panel->AddComponent<Confirm>();
  confirm->fade = tween;
  // Only the scene's question takes the static pointer, so a panel built for another choice does
  // not become the one AskFirst uses.
  if (def.sceneQuestion) _instance = confirm;
  Ref<Confirm> self(confirm);

  Node* dim = Fill(panel, "Dim");
  AddDim(dim);
  if (def.tapBesideCancels)
    AddButton(dim)->onClick.AddListener([self] {
      if (self) self->Dismiss();
    });

  Node* card = Box(panel, "Card", {0.5f, 0.5f}, kCardPos, kCardSize);
  // Opaque, like the other question cards: nothing beneath shows through the words.
  AddImage(card, ui_art::Panel(style::kWhite, style::radius::kCard), style::kWhite, true);
  AddButton(card);  // taps on the card itself answer nothing
  fader->card = card;
  fader->modal = true;

  if (def.titled) {
    confirm->questionText = BoldText(Box(card, "Title", {0.5f, 1}, kTitlePos, kTitleSize), "",
                                     style::text::kTitle, style::kInk);
    confirm->lineText = AddText(Box(card, "Line", {0.5f, 1}, kLinePos, kLineSize), "", style::text::kBody,
                                style::kSoftInk);
    confirm->lineText->wrap = true;
  } else {
    confirm->questionText = BoldText(Box(card, "Question", {0.5f, 1}, kQuestionPos, kQuestionSize), "",
                                     style::text::kButton, style::kInk);
    confirm->questionText->wrap = true;
  }

  confirm->noText = AnswerButton(card, N_("No"), -kAnswerX, Tone::Mint, [self] {
    if (self) self->Answer(false);
  });
  confirm->yesText = AnswerButton(card, N_("Yes"), kAnswerX, Tone::Pink, [self] {
    if (self) self->Answer(true);
  });
  return confirm;
}

void Confirm::AskFirst(const std::string& question, const std::string& yes, const std::string& no,
                       std::function<void()> onYes) {
  // An inactive panel counts as none, and the action runs at once. If a question is already open,
  // Ask drops this one together with its action.
  if (_instance && _instance->node()->activeInHierarchy()) {
    _instance->Ask(question, yes, no, std::move(onYes));
    return;
  }
  if (onYes) onYes();
}

Confirm::~Confirm() {
  if (_instance == this) _instance = nullptr;
}

void Confirm::Ask(const std::string& question, const std::string& yes, const std::string& no,
                  std::function<void()> onYes) {
  Show(question, "", yes, no, std::move(onYes), nullptr);
}

void Confirm::Ask(const std::string& title, const std::string& line, const std::string& yes,
                  const std::string& no, std::function<void()> onYes, std::function<void()> onNo) {
  Show(title, line, yes, no, std::move(onYes), std::move(onNo));
}

void Confirm::Show(const std::string& question, const std::string& line, const std::string& yes,
                   const std::string& no, std::function<void()> onYes, std::function<void()> onNo) {
  // Tested before anything is stored, so a second question cannot replace the words or actions of
  // the one on screen.
  if (asking_) return;
  asking_ = true;
  question_ = question;
  onYes_ = std::move(onYes);
  onNo_ = std::move(onNo);
  // The words are the English of the code: said in the player's language.
  if (questionText) ShowTranslated(questionText, question);
  if (lineText) ShowTranslated(lineText, line);
  if (yesText) ShowTranslated(yesText, yes);
  if (noText) ShowTranslated(noText, no);
  // Drawn over every panel opened since the scene was built.
  node()->SetAsLastSibling();
  if (fade) fade->DOPlayForward();
  // The token marks this question's back-key entry. After Show returns, only the stored callback
  // owns it, so the weak entry_ expires as soon as that callback is destroyed.
  auto token = std::make_shared<int>(0);
  entry_ = token;
  Ref<Confirm> self(this);
  EventManager::Instance().androidBack.push_back([self, token] {
    if (self) self->Dismiss();
  });
}

void Confirm::Close() {
  asking_ = false;
  // Its back-key entry goes with it, whoever answered (a back key's pop then finds it gone already).
  auto& stack = EventManager::Instance().androidBack;
  // Searched from the newest entry down, since panels opened later may have pushed theirs above
  // this one. The loop does not run at all when the token has expired.
  for (std::size_t i = stack.size(); i-- > 0 && !entry_.expired();) {
    // A copy of this question's entry holds its token once more.
    const long held = entry_.use_count();
    Action copy = stack[i];
    // Callbacks cannot be compared directly, so the token's count tells them apart: with one
    // owner, copying our entry raises it from 1 to 2, while copying another entry leaves it at 1.
    const bool ours = entry_.use_count() > held;
    copy = nullptr;
    if (ours) {
      stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  entry_.reset();
  onYes_ = nullptr;
  onNo_ = nullptr;
  if (fade) fade->DOPlayBackwards();
}

void Confirm::Dismiss() {
  if (asking_) Close();
}

void Confirm::Answer(bool yes) {
  if (!asking_) return;
  // Taken out before Close, which clears both actions. It runs last, when asking_ is already
  // false, so the action may itself ask a new question on this panel. A plain question has no
  // action for "No", and the test below then skips the call.
  auto action = std::move(yes ? onYes_ : onNo_);
  Close();
  if (action) action();
}
