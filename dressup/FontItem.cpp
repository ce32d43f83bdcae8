/*
 * Drives one text sticker whose frame stands in the scene while its text is drawn on a separate
 * canvas node. A style sets the font and angle, then Relayout fits the frame and collider to the
 * text and Follow carries the text node to the sticker. LateUpdate repeats both while the sticker
 * is shown, so typing and dragging need no call of their own. Relayout goes first because it ends
 * by keeping the frame on the screen, and the text must take the resulting place.
 */
#include "dressup/FontItem.h"

#include <algorithm>

#include "data/DataManager.h"
#include "platform/io/i18n.h"
#include "shell/screen/AssetsManager.h"
#include "shell/pieces/MyRayCast.h"
#include "shell/pieces/RoomItem.h"
#include "shell/screen/SmallTools.h"

#include <string>

using namespace platform;

FontItem* FontItem::_instance = nullptr;

FontItem::~FontItem() {
  if (_instance == this) _instance = nullptr;
}

void FontItem::Awake() {
  _instance = this;
  node()->localPosition({1, 6, 0});
  if (node()->childCount() > 0) sticker_ = node()->GetChild(0);
  collider_ = node()->GetComponent<BoxCollider>();
}

void FontItem::HookLimit() {
  // SetEnable calls this each time; the flag keeps it to one listener and so one toast, and a
  // missing input field is tried again at the next call.
  if (limitHooked_ || !inputField) return;
  limitHooked_ = true;
  inputField->onLimitReached.AddListener([field = inputField] {
    // Said rather than silently cut.
    if (SmallTools::_instance && field)
      SmallTools::_instance->ShowToast(
          i18n::Fill(i18n::TrN("{n} letter at most", "{n} letters at most", field->characterLimit),
                     {{"n", std::to_string(field->characterLimit)}}),
          0);
  });
}

bool FontItem::shown() const {
  return sticker_ && sticker_->activeSelf();
}

void FontItem::SetEnable(bool active) {
  HookLimit();
  // Switched before Relayout below, which asks shown() before it keeps the frame on the screen.
  if (sticker_) sticker_->SetActive(active);
  if (textNode) textNode->SetActive(active);
  if (collider_) collider_->enabled(active);
  auto* item = node()->GetComponent<RoomItem>();
  DataManager& data = DataManager::Instance();
  if (active) {
    if (item) {
      item->SelectAsCurrent();
      if (MyRayCast::_instance) MyRayCast::_instance->Remember(item);
    }
    Relayout();
    Follow();
  } else {
    if (inputField) inputField->DeactivateInputField();
    // Only its own selection is dropped; another object selected meanwhile stays selected.
    if (data.CurrentRaySelect.get() == node()) data.CurrentRaySelect.reset();
  }
}

void FontItem::OnSelectedTap() {
  if (inputField && shown()) inputField->ActivateInputField();
}

void FontItem::EndTyping() {
  if (inputField) inputField->DeactivateInputField();
}

void FontItem::ApplyFont(const FontJsonObejct& style) {
  if (fontText) fontText->font = AssetsManager::Instance().GetFontByName(style.fontName.value_or(""));
}

void FontItem::ChangeToSaveData(const FontJsonObejct& style) {
  ApplyFont(style);
  node()->localEulerAngles({0, 0, style.zRot});
  if (inputField) inputField->text(style.saveText.value_or(""));
  Relayout();
  Follow();
}

void FontItem::CreateInit(const FontJsonObejct& style) {
  ApplyFont(style);
  node()->localPosition({style.xPos, style.yPos, 0});
  node()->localEulerAngles({0, 0, style.zRot});
  Relayout();
  Follow();
}

void FontItem::LateUpdate() {
  if (!shown()) return;
  Relayout();
  Follow();
}

// The frame fits the text: laid out again whenever the text or its font changes.
void FontItem::Relayout() {
  Text* text = fontText.get();
  if (!text) return;
  // The separator keeps text and font path apart, so "ab" with "c" and "a" with "bc" give
  // different keys. An unchanged key makes the call in each frame cheap.
  const std::string key = text->text() + '\x1f' + (text->font ? text->font->filePath() : std::string());
  if (key == laidOut_) return;
  laidOut_ = key;
  Vec2 size = text->preferredSize();
  // Short or empty text still gets a frame to grab: a preferred 100 by 30 at font size 40 gives
  // 208 by 72, and a collider of 2.08 by 0.72.
  const float a = std::max(size.x, 160.0f) + kPadX, b = std::max(size.y, float(text->fontSize)) + kPadY;
  if (auto* rt = text->rectTransform()) rt->sizeDelta = {a, b};
  auto* item = node()->GetComponent<RoomItem>();
  if (item) item->LayFrame(a, b);
  if (collider_) collider_->size = {a / 100, b / 100, 0};
  // A long text must not push its handles off the screen.
  if (item && shown()) item->KeepWholeOnScreen();
}

// The text is drawn by the canvas: it takes the sticker's place, angle and scale on the screen.
void FontItem::Follow() {
  Node* t = textNode.get();
  if (!t) return;
  Vec3 p = node()->position();
  t->position({p.x, p.y, t->position().z});
  t->localEulerAngles({0, 0, node()->rotationZ()});
  // The canvas node does not hang under the sticker, so it needs the scale with all parents
  // counted in.
  Vec3 s = node()->lossyScale();
  t->localScale({s.x, s.y, 1});
}
