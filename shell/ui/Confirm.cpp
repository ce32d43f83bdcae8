#include "shell/ui/Confirm.h"
#include "platform/ui/translated.h"

#include "data/EventManager.h"
#include "platform/io/i18n.h"
#include "shell/ui/PanelFader.h"
#include "shell/ui/Style.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"

using namespace platform;
using namespace ui_kit;

Confirm* Confirm::_instance = nullptr;

namespace {

constexpr Vec2 kCardSize{860, 560};

Text* PillButton(Node* card, const std::string& name, float x, Color face, Color ink, std::function<void()> tap) {
  Node* node = Box(card, name, {0.5f, 0}, {x, 70}, {340, 128});
  AddImage(node, ui_art::Or(std::string("UI/Button/") + (name == "Yes" ? "pink" : "mint"), ui_art::Pill(face, 56)),
           {1, 1, 1, 1}, true);
  AddButton(node)->onClick.AddListener(std::move(tap));
  return Label(node, name, 46, ink, true);
}

}  // namespace

Confirm* Confirm::Build(Node* canvas) {
  Node* panel = Fill(canvas, kPath);
  auto* group = panel->AddComponent<CanvasGroup>();
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
  auto* tween = panel->AddComponent<TweenAnimation>();
  tween->kind = TweenAnimation::Kind::Fade;
  tween->endValue = {1, 0, 0};
  tween->duration = 0.2f;
  tween->ease = Ease::OutQuad;
  auto* confirm = panel->AddComponent<Confirm>();
  confirm->fade = tween;

  // A tap beside the card is a "no".
  Node* dim = Fill(panel, "Dim");
  AddImage(dim, nullptr, {0.2f, 0.14f, 0.27f, 0.55f});
  Ref<Confirm> self(confirm);
  AddButton(dim)->onClick.AddListener([self] {
    if (self) self->Answer(false);
  });

  Node* card = Box(panel, "Card", {0.5f, 0.5f}, {0, 40}, kCardSize);
  // Opaque, like the other question cards: nothing beneath shows through the words.
  AddImage(card, ui_art::Panel(style::kWhite, 40), {1, 1, 1, 1}, true);
  AddButton(card);  // taps on the card itself are not a "no"
  auto* fader = panel->AddComponent<PanelFader>();
  fader->card = card;
  fader->modal = true;

  Node* line = Box(card, "Question", {0.5f, 1}, {0, -60}, {760, 250});
  confirm->questionText = AddText(line, "", 50, style::kInk, TextAnchor::MiddleCenter, true);
  confirm->questionText->wrap = true;

  confirm->noText = PillButton(card, N_("No"), -195, style::kMint, style::kInk, [self] {
    if (self) self->Answer(false);
  });
  confirm->yesText = PillButton(card, N_("Yes"), 195, style::kPink, style::kWhite, [self] {
    if (self) self->Answer(true);
  });
  return confirm;
}

void Confirm::AskFirst(const std::string& question, const std::string& yes, const std::string& no,
                       std::function<void()> onYes) {
  if (_instance && _instance->node()->activeInHierarchy()) {
    _instance->Ask(question, yes, no, std::move(onYes));
    return;
  }
  if (onYes) onYes();
}

Confirm::~Confirm() {
  if (_instance == this) _instance = nullptr;
}

void Confirm::Awake() {
  _instance = this;
}

void Confirm::Ask(const std::string& question, const std::string& yes, const std::string& no,
                  std::function<void()> onYes) {
  if (asking_) return;
  asking_ = true;
  question_ = question;
  onYes_ = std::move(onYes);
  if (questionText) ShowTranslated(questionText, question);
  if (yesText) ShowTranslated(yesText, yes);
  if (noText) ShowTranslated(noText, no);
  // Drawn over every panel opened since the scene was built.
  node()->SetAsLastSibling();
  if (fade) fade->DOPlayForward();
  auto token = std::make_shared<int>(0);
  entry_ = token;
  Ref<Confirm> self(this);
  EventManager::Instance().androidBack.push_back([self, token] {
    if (self) self->Answer(false);
  });
}

void Confirm::Answer(bool yes) {
  if (!asking_) return;
  asking_ = false;
  // Its back-key entry goes with it, whoever answered (a back key's pop then finds it gone already).
  auto& stack = EventManager::Instance().androidBack;
  for (std::size_t i = stack.size(); i-- > 0 && !entry_.expired();) {
    // A copy of this question's entry holds its token once more.
    const long held = entry_.use_count();
    Action copy = stack[i];
    const bool ours = entry_.use_count() > held;
    copy = nullptr;
    if (ours) {
      stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  entry_.reset();
  if (fade) fade->DOPlayBackwards();
  auto action = std::move(onYes_);
  onYes_ = nullptr;
  if (yes && action) action();
}
