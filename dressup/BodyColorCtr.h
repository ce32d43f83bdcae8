// Colour controller of a tintable fixed layer (fringe, back hair, coat): a tint mask over the layer's
// picture that takes the palette colour, and the outline on top of it.
#pragma once
#include <cstdint>

#include "data/Enums.h"
#include "platform/render/render.h"
#include "platform/core/scene.h"

class BodyItem;

class BodyColorCtr : public platform::Component {
 public:
  // Acts only on requests whose clone flag equals this; the main character's controllers are false.
  bool isClone = false;

  void Awake() override;
  void OnDestroy() override;
  // Tints the layer with palette row colorID when its record is of category bigEquipTypeID.
  void ChangeColor(BigEquipTypeID bigEquipTypeID, std::int16_t colorID, bool isClone);
  platform::Color changeColorValue() const { return changeColor; }
  // Puts back the colour last parsed (undo restores the overlays themselves).
  void RestoreColorValue(platform::Color value) { changeColor = value; }

 private:
  platform::Ref<BodyItem> bodyItem;
  platform::Ref<platform::SpriteRenderer> mySprite;
  platform::Ref<platform::SpriteRenderer> line;
  platform::Ref<platform::SpriteRenderer> white;
  platform::Color changeColor;
  bool subscribed_ = false;
};
