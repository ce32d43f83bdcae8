/*
 * Shows a two-answer question on a card and runs the action of the answer tapped. Build lays out
 * the panel with empty texts; Ask fills them, stores both actions, plays the fade and pushes a
 * back-key entry. Answer goes through Dismiss, which pops that entry and calls Close; the back
 * key's own callback calls Close directly. Both actions are cleared on closing, so they must be
 * given afresh with each Ask.
 */
#include "shell/ui/ConfirmPanel.h"
#include "platform/ui/translated.h"

#include "data/EventManager.h"
#include "shell/ui/PanelFader.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"

using namespace platform;
using namespace ui_kit;

ConfirmPanel* ConfirmPanel::Build(Node* canvas, const std::string& name) {
  Node* panel = Fill(canvas, name);
  auto* group = panel->AddComponent<CanvasGroup>();
  // The panel starts invisible and lets touches through to what lies beneath; the tween below
  // takes alpha to 1 when played forward.
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
  AddImage(panel, nullptr, {0.2f, 0.14f, 0.27f, 0.55f});
  auto* tween = panel->AddComponent<TweenAnimation>();
  tween->kind = TweenAnimation::Kind::Fade;
  tween->endValue = {1, 0, 0};
  tween->duration = 0.2f;
  // A question wants the player's whole attention: what the top bar opens stays shut meanwhile.
  auto* fader = panel->AddComponent<PanelFader>();
  fader->modal = true;
  auto* self = panel->AddComponent<ConfirmPanel>();
  self->fade = tween;

  Node* card = Box(panel, "Card", {0.5f, 0.5f}, {0, 40}, {820, 560});
  fader->card = card;
  AddImage(card, ui_art::Panel(style::kWhite, 40), {1, 1, 1, 1}, true);
  self->title = AddText(Box(card, "Title", {0.5f, 1}, {0, -70}, {740, 90}), "", 56, style::kInk,
                        TextAnchor::MiddleCenter, true);
  self->line = AddText(Box(card, "Line", {0.5f, 1}, {0, -180}, {740, 120}), "", 36, style::Shade(style::kInk, -0.3f));
  self->line->wrap = true;

  Node* yes = Box(card, "Yes", {0.5f, 0}, {190, 70}, {340, 120});
  AddImage(yes, ui_art::Or("UI/Button/pink", ui_art::Pill(style::kPink, 56)), {1, 1, 1, 1}, true);
  Ref<ConfirmPanel> ref(self);
  AddButton(yes)->onClick.AddListener([ref] { if (ref) ref->Answer(true); });
  self->yesText = Label(yes, "", 42, style::kWhite, true);

  Node* no = Box(card, "No", {0.5f, 0}, {-190, 70}, {340, 120});
  AddImage(no, ui_art::Or("UI/Button/mint", ui_art::Pill(style::kMint, 56)), {1, 1, 1, 1}, true);
  AddButton(no)->onClick.AddListener([ref] { if (ref) ref->Answer(false); });
  self->noText = Label(no, "", 42, style::kInk, true);
  return self;
}

void ConfirmPanel::Ask(const std::string& t, const std::string& l, const std::string& yesLabel,
                       const std::string& noLabel, std::function<void()> yes, std::function<void()> no) {
  if (title) ShowTranslated(title, t);
  if (line) ShowTranslated(line, l);
  if (yesText) ShowTranslated(yesText, yesLabel);
  if (noText) ShowTranslated(noText, noLabel);
  yes_ = std::move(yes);
  no_ = std::move(no);
  // Asking again while the card is up changes its words and actions in place. Returning here keeps
  // the fade from being played again and a second back-key entry from being pushed.
  if (asking_) return;
  asking_ = true;
  if (fade) fade->DOPlayForward();
  Ref<ConfirmPanel> ref(this);
  EventManager::Instance().androidBack.push_back([ref] {
    // Close and not Dismiss, because Dismiss would also pop an entry from the stack. The Ref and
    // asking_ tests make the callback do nothing once the panel is gone or closed.
    if (ref && ref->asking_) ref->Close();
  });
}

void ConfirmPanel::Close() {
  asking_ = false;
  yes_ = nullptr;
  no_ = nullptr;
  if (fade) fade->DOPlayBackwards();
}

void ConfirmPanel::Dismiss() {
  if (!asking_) return;
  // Its entry on the back-key stack is the newest while it shows.
  auto& stack = EventManager::Instance().androidBack;
  if (!stack.empty()) stack.pop_back();
  Close();
}

void ConfirmPanel::Answer(bool yes) {
  if (!asking_) return;
  // Copied before Dismiss, since Close empties both members. The answer runs after closing, so it
  // can call Ask again and be treated as a new question.
  std::function<void()> answer = yes ? yes_ : no_;
  Dismiss();
  if (answer) answer();
}
