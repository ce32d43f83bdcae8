// A corner button of a selection frame. Its action (delete, mirror, bring to the top, or nothing) is bound
// when the frame is built; a tap on the corner runs it.
#pragma once
#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class GetLineArr;

class SpriteAngleButton : public platform::Component {
 public:

  platform::UIEvent<> ButtonAction;
  platform::Ref<GetLineArr> lineSpriteArr;

  // Finds its object: the nearest sticker above it, else its fourth ancestor (the object's root).
  void Awake() override;
  // Puts the frame's lines and buttons at their fixed orders.
  void Start() override;

  // Destroys the object, or hides it when it is the text sticker.
  void OnClickDeleButtonDo();
  // Mirrors the object's picture; the frame and collider stay.
  void OnClickReverseXButton();
  // Brings the object in front of every other: the next order, and the depth that goes with it.
  void OnClickLayerTopButton();

  platform::Node* TopTransform() {
    FindTop();
    return topTransform.get();
  }

 private:
  void FindTop();
  platform::Ref<platform::Node> topTransform;
  platform::Ref<platform::SpriteRenderer> TopSprite;
};

// The sticker component on a node, if any.
class IFrameSticker;
IFrameSticker* StickerOn(const platform::Node* node);
// The object a frame part belongs to: the nearest sticker among its ancestors, else its fourth ancestor.
platform::Node* FrameObjectOf(platform::Node* part);
