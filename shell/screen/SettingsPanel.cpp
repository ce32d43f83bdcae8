/*
 * Builds the settings card in code and keeps its controls in step with the language and motion
 * settings. Each control changes the setting first and then calls ShowChoices, which reads the
 * settings back and repaints everything, so the panel holds no copy of them. Whether it is open is
 * not stored either: it follows from the close action's entry on the back-key stack.
 */
#include "shell/screen/SettingsPanel.h"

#include "platform/core/app.h"
#include "platform/io/i18n.h"
#include "platform/io/prefs.h"
#include "platform/ui/motion.h"
#include "platform/ui/translated.h"
#include "shell/screen/AudioManager.h"
#include "shell/screen/ReturnButton.h"
#include "shell/ui/Kit.h"

using namespace platform;
using namespace ui_kit;

namespace {

constexpr Vec2 kCardSize{940, 840};
constexpr Vec2 kChoiceSize{410, 112};
constexpr float kChoiceGap = 24;
constexpr Vec2 kTrackSize{170, 92};
constexpr float kKnob = 74;
// A little smaller than a tool button, to sit in the top bar between the counters and the music; still
// 40 window pixels across in the smallest window.
constexpr Vec2 kGearBox{120, 128};
// (170 - 74) / 2 - 9 = 39 either side of the centre, which leaves 9 between the knob and the end
// of the track.
constexpr float kKnobTravel = (kTrackSize.x - kKnob) / 2 - 9;

}  // namespace

SettingsPanel* SettingsPanel::Build(Node* canvas) {
  Panel p = Modal(canvas, {.name = "SettingsPanel", .cardSize = kCardSize});
  auto* self = p.root->AddComponent<SettingsPanel>();
  self->tween = p.tween;
  // The click handlers capture this reference and test it, so a click after the panel is gone does
  // nothing.
  Ref<SettingsPanel> ref(self);

  BoldText(CentredBox(p.card, "Title", {0.5f, 1}, {0, -90}, {640, 90}), "Settings", style::text::kTitle,
           style::kInk);
  // Kept because Open registers it on the back-key stack and isOpen asks it for the answer.
  self->back = CloseAction(CloseButton(p.card)->node(), p.tween);

  AddText(Box(p.card, "LanguageTitle", {0, 1}, {70, -170}, {720, 60}), "Language", style::text::kLabel,
          style::kSoftInk, TextAnchor::MiddleLeft, true);
  // Two columns, each language named in itself, so a player lost in a foreign one finds their own.
  const auto& all = i18n::Languages();
  for (size_t i = 0; i < all.size(); ++i) {
    // Even indexes go left and odd ones right, (410 + 24) / 2 = 217 from the middle. Rows are 112
    // + 24 = 136 apart, so index 3 lands at (217, -426).
    const float x = (i % 2 == 0 ? -1 : 1) * (kChoiceSize.x + kChoiceGap) / 2;
    const float y = -290 - float(i / 2) * (kChoiceSize.y + kChoiceGap);
    Button* button = PillButton(p.card, {.name = std::string("Language_") + all[i].code,
                                         .tone = Tone::Lilac,
                                         .pos = {x, y},
                                         .size = kChoiceSize,
                                         .anchor = {0.5f, 1},
                                         .centred = true});
    // Never translated: a language is always named in itself.
    Text* label = Label(button->node(), "", style::text::kBody, Lettering(Tone::Lilac), true);
    label->text(all[i].native);
    // The handler owns this copy of the code and does not depend on the loop or the language list.
    const std::string code = all[i].code;
    button->onClick.AddListener([ref, code] {
      if (ref) ref->ChooseLanguage(code);
    });
    // The face and label are kept so that ShowChoices can recolour them later.
    self->languages.push_back({code, button->node()->GetComponent<Image>(), label});
  }

  // "Reduce motion": a switch, its knob right and mint while on.
  const float rowY = -290 - 2 * (kChoiceSize.y + kChoiceGap) - kChoiceSize.y / 2 - 44;
  // rowY is -290 - 272 - 56 - 44 = -662, which is 44 below the bottom edge of a third language
  // row. Six languages fit; a seventh would start a row at -698 and run into the switch.
  AddText(Box(p.card, "MotionLabel", {0, 1}, {70, rowY}, {600, kTrackSize.y}), "Reduce motion",
          style::text::kLabel, style::kInk, TextAnchor::MiddleLeft, true);
  Node* sw = Box(p.card, "ReduceMotion", {1, 1}, {-70, rowY}, kTrackSize);
  self->track = AddImage(sw, ui_art::Pill(style::kWhite, int(kTrackSize.y / 2)), style::kGrey, true);
  AddButton(sw)->onClick.AddListener([ref] {
    if (ref) ref->SetReduceMotion(!Motion::Reduced());
  });
  Node* knob = CentredBox(sw, "Knob", {0.5f, 0.5f}, {-kKnobTravel, 0}, {kKnob, kKnob});
  // The knob must not catch the tap, which is meant for the switch beneath it.
  AddImage(knob, ui_art::Disc(int(kKnob), style::kWhite))->raycastTarget = false;
  self->knob = knob->GetComponent<RectTransform>();
  // The switch was built grey with its knob on the left; this brings it and the language pills to
  // the real settings.
  self->ShowChoices();
  return self;
}

Button* SettingsPanel::GearButton(Node* parent, Vec2 pos, Vec2 anchor) {
  Button* gear = IconButton(parent, {.name = "Settings",
                                     .art = "settings",
                                     .glyph = ui_art::Glyph::Gear,
                                     .pos = pos,
                                     .anchor = anchor,
                                     .size = kGearBox});
  gear->onClick.AddListener([] {
    // The panel is looked up at the time of the click, so the gear can be built before it. Without
    // a panel only the click sounds.
    if (_instance) _instance->Open();
    if (AudioManager::_instance) AudioManager::_instance->ClickPlay();
  });
  return gear;
}

void SettingsPanel::Awake() {
  _instance = this;
}

SettingsPanel::~SettingsPanel() {
  if (_instance == this) _instance = nullptr;
}

void SettingsPanel::Open() {
  // A second call while open would otherwise replay the opening for a panel already on the stack.
  if (isOpen()) return;
  // The settings may have changed since the panel was last painted.
  ShowChoices();
  node()->SetAsLastSibling();
  if (tween) tween->DOPlayForward();
  // From here on isOpen is true, until the stack lets go of the entry.
  if (back) back->Register();
}

bool SettingsPanel::isOpen() const {
  return back && back->registered();
}

void SettingsPanel::ChooseLanguage(const std::string& code) {
  // Choosing the language already in use skips the retranslation, but the choice is still saved
  // below.
  if (code != i18n::Current()) {
    i18n::Use(code);
    if (Scene* scene = node()->scene()) RetranslateScene(*scene);
  }
  // Stores the language now in force rather than the code asked for, so the saved value matches
  // what the player sees.
  Prefs::SetString(i18n::kPreferenceKey, i18n::Current());
  ShowChoices();
  if (AudioManager::_instance) AudioManager::_instance->ClickPlay();
}

void SettingsPanel::SetReduceMotion(bool reduce) {
  Motion::SetReduced(reduce);
  ShowChoices();
  if (AudioManager::_instance) AudioManager::_instance->ClickPlay();
}

void SettingsPanel::ShowChoices() {
  for (auto& choice : languages) {
    const bool chosen = choice.code == i18n::Current();
    const Tone tone = chosen ? Tone::Pink : Tone::Lilac;
    if (choice.face) choice.face->sprite = Pill(tone);
    if (choice.label) choice.label->color = Lettering(tone);
  }
  const bool reduced = Motion::Reduced();
  if (track) track->color = reduced ? style::kMint : style::kGrey;
  // The knob sits at 39 when motion is reduced and at -39 when it is not.
  if (knob) knob->anchoredPosition({reduced ? kKnobTravel : -kKnobTravel, 0});
}
