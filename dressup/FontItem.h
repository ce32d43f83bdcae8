// The text sticker of the dress-up screen: one piece of text the player shows with a style button, types
// into, and moves, turns and scales with its frame. The sticker node carries the frame (child 0 holds
// the two frame holders); its text lives in the sticker canvas and follows the node.
#pragma once
#include <string>

#include "data/FontJsonObejct.h"
#include "platform/ui/physics.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "shell/pieces/FrameSticker.h"

class FontItem : public platform::Component, public IFrameSticker {
 public:
  static FontItem* _instance;
  platform::Ref<platform::Text> fontText;
  platform::Ref<platform::InputField> inputField;
  // The text's node in the sticker canvas.
  platform::Ref<platform::Node> textNode;
  // Room around the text inside the frame, in pixels.
  static constexpr float kPadX = 48, kPadY = 32;

  ~FontItem() override;
  void Awake() override;
  void LateUpdate() override;

  // Shows or hides the sticker. Shown, it is the selected object, ready to be dragged.
  void SetEnable(bool active) override;
  // A tap on the selected sticker opens its text for typing.
  void OnSelectedTap() override;
  void EndTyping() override;
  // A style: its font, its angle and its text; the sticker stays where it is.
  void ChangeToSaveData(const FontJsonObejct& style);
  // A style with its place; the text stays.
  void CreateInit(const FontJsonObejct& style);
  bool shown() const;
  platform::Node* sticker() const { return sticker_.get(); }

 private:
  platform::Ref<platform::Node> sticker_;
  platform::Ref<platform::BoxCollider> collider_;
  std::string laidOut_;
  bool limitHooked_ = false;
  void HookLimit();
  void ApplyFont(const FontJsonObejct& style);
  void Follow();
  void Relayout();
};
