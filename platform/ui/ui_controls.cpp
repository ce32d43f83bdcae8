// Buttons, toggles with groups, input fields.
#include <algorithm>

#include "platform/io/log.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

namespace platform {

// ---------------------------------------------------------------- Selectable

bool Selectable::IsInteractable() const {
  // Both switches must agree: the control's own flag and the combined state of the canvas groups
  // around its node.
  return interactable && GroupsOf(node()).interactable;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = node()->GetComponent<Graphic>();
}

// Works out the look from current state on each run, so changes to `interactable`, the groups or
// the press need no signal of their own. Disabled wins over pressed.
void Selectable::LateUpdate() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  bool on = IsInteractable();
  g->tint = !on ? disabledColor : pressed_ ? pressedColor : normalColor;
  if (auto* image = dynamic_cast<Image*>(g); image && pressedSprite) {
    bool want = pressed_ && on;
    // Saves the normal sprite only on the first pass of a press. Without `swapped_`, the next pass
    // would save `pressedSprite` as the normal one and the release would restore the wrong image.
    if (want && !swapped_) {
      normal_sprite_ = image->sprite;
      image->sprite = pressedSprite;
      swapped_ = true;
    } else if (swapped_ && (!want || image->sprite != pressedSprite)) {
      // A sprite set meanwhile (a click handler showing a new state) is the one to keep.
      if (image->sprite == pressedSprite) image->sprite = normal_sprite_;
      swapped_ = false;
      normal_sprite_.reset();
    }
  }
}

void Selectable::OnDisable() {
  pressed_ = false;
  // Applies the released look at once, putting back a swapped sprite. `pressed_` has to be cleared
  // first because this call reads it.
  LateUpdate();
}

// ---------------------------------------------------------------- Button

void Button::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::DumpFields(FieldWriter& w) const {
  w.Bool("enabled", enabled());
  w.Bool("interactable", interactable);
  w.Number("listeners", onClick.listenerCount());
}

// ---------------------------------------------------------------- Toggle and ToggleGroup

Toggle::~Toggle() {
  if (auto* g = group_.get()) g->Unregister(this);
}

void Toggle::Start() {
  if (graphic) graphic->tint.a = is_on_ ? 1.0f : 0.0f;
}

void Toggle::group(ToggleGroup* g) {
  if (auto* old = group_.get()) old->Unregister(this);
  group_ = g;
  if (g) {
    g->Register(this);
    // A toggle that joins while on switches off the members that were on, so the newcomer wins.
    if (is_on_) g->NotifyToggleOn(this);
  }
}

void Toggle::isOn(bool value) {
  Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
  Set(value, false);
}

// With A on and B clicked in one group, B's state is stored first, then A goes off and fires its
// callback, then B fires its own. Setting an unchanged value fires nothing.
void Toggle::Set(bool value, bool notify) {
  ToggleGroup* g = group_.get();
  // A group that must keep one on refuses to switch its last one off.
  if (!value && is_on_ && g && !g->allowSwitchOff && notify) {
    // Only the notifying path gets here; SetIsOnWithoutNotify can leave the group with none on.
    bool otherOn = false;
    for (auto& t : g->toggles())
      if (t && t.get() != this && t->isOn()) otherOn = true;
    if (!otherOn) return;
  }
  if (is_on_ == value) return;
  is_on_ = value;
  if (graphic) graphic->tint.a = value ? 1.0f : 0.0f;
  if (value && g) g->NotifyToggleOn(this);
  if (notify) onValueChanged.Invoke(value);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  isOn(!is_on_);
}

void Toggle::DumpFields(FieldWriter& w) const {
  w.Bool("enabled", enabled());
  w.Bool("interactable", interactable);
  w.Bool("isOn", is_on_);
}

void ToggleGroup::Register(Toggle* t) {
  for (auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  // Also sweeps out entries whose toggle is already gone.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
  // Iterates a copy because isOn(false) runs listeners, which may add or remove members of
  // `toggles_`.
  auto copy = toggles_;
  for (auto& r : copy)
    if (Toggle* t = r.get(); t && t != on && t->isOn()) {
      // Switching the others off must not be refused by the keep-one rule.
      bool keep = allowSwitchOff;
      allowSwitchOff = true;
      t->isOn(false);
      allowSwitchOff = keep;
    }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& r : toggles_)
    if (r && r->isOn()) return true;
  return false;
}

void ToggleGroup::SetAllTogglesOff() {
  bool keep = allowSwitchOff;
  // Lifts the keep-one rule for the whole loop; otherwise the last toggle still on would refuse.
  allowSwitchOff = true;
  auto copy = toggles_;
  for (auto& r : copy)
    if (r) r->isOn(false);
  allowSwitchOff = keep;
}

// ---------------------------------------------------------------- InputField

namespace {
// Counts UTF-8 code points by skipping continuation bytes: "é" is two bytes but counts as one.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
}  // namespace

void InputField::text(std::string value) {
  if (characterLimit > 0) {
    // Stops at the first byte of the code point past the limit, so no character is split. With
    // limit 3, "héllo" is cut at byte 4, giving "hél".
    size_t n = 0, i = 0;
    for (; i < value.size(); ++i)
      if ((static_cast<unsigned char>(value[i]) & 0xC0) != 0x80 && n++ == size_t(characterLimit)) break;
    value.resize(i);
  }
  if (value == text_) {
    Refresh();
    return;
  }
  // Stored and displayed before the callback, so a listener reads the new text.
  text_ = std::move(value);
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
  if (Text* t = textComponent.get()) t->text(text_);
  if (Graphic* p = placeholder.get()) p->enabled(text_.empty() && !isFocused());
}

bool InputField::isFocused() const {
  return EventSystem::focused() == this;
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  // Focus is set before Refresh, which hides the placeholder based on it.
  EventSystem::SetFocus(this);
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!isFocused()) return;
  // Focus is dropped before `onEndEdit`, so a listener sees the field unfocused and a nested call
  // returns early.
  EventSystem::SetFocus(nullptr);
  Refresh();
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
  if (isActiveAndEnabled()) ActivateInputField();
}

void InputField::Update() {
  // Restores the field's text if other code wrote to the text component directly.
  if (textComponent && textComponent->text() != text_) textComponent->text(text_);
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  // Disabling a focused field ends its edit, so `onEndEdit` fires here too.
  DeactivateInputField();
}

void InputField::Insert(const std::string& utf8) {
  std::string clean;
  for (char c : utf8) {
    // A pasted line break or tab parts words with one space; other control characters go.
    if (c == '\n' || c == '\r' || c == '\t') {
      // "a\r\nb" becomes "a b": the second break finds a space already there. Leading breaks
      // vanish.
      if (!clean.empty() && clean.back() != ' ') clean += ' ';
    } else if (static_cast<unsigned char>(c) >= 0x20 || (c & 0x80)) {
      clean += c;
    }
  }
  if (clean.empty()) return;
  if (characterLimit > 0 && CodePoints(text_) + CodePoints(clean) > size_t(characterLimit)) {
    onLimitReached.Invoke();
    // A partly fitting paste still goes in: with 8 of 10 used, 5 more reports the limit and text()
    // keeps the first 2.
    if (CodePoints(text_) >= size_t(characterLimit)) return;
  }
  text(text_ + clean);
}

void InputField::Backspace() {
  if (text_.empty()) return;
  // Steps back to the lead byte so a whole code point goes: "né" is three bytes, and the cut at 1
  // leaves "n".
  size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
  text(text_.substr(0, i));
}

void InputField::DumpFields(FieldWriter& w) const {
  w.Bool("enabled", enabled());
  w.Bool("interactable", interactable);
  w.Text("text", text_);
  w.Bool("isFocused", isFocused());
}

bool TextShowsCaret(const Text* text) {
  InputField* f = EventSystem::focused();
  return f && f->textComponent.get() == text;
}

}  // namespace platform
