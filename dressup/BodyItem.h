// One layer of the character: remembers which catalogue record it shows.
#pragma once
#include <memory>

#include "data/BodyJsonObject.h"
#include "platform/render/render.h"
#include "platform/core/scene.h"

class BodyItem : public platform::Component {
 public:
  // The record the layer shows (the shared catalogue record for items worn from a grid or a suit).
  BodyJsonObjectPtr myJsonObject;

  // The layer's base renderer, found on the own node on first read and kept.
  platform::SpriteRenderer* Image();
  void Image(platform::SpriteRenderer* renderer);
  // Sets the base sprite, then the sorting order from the record held now.
  void ChangeMyImageSprite(std::shared_ptr<platform::Sprite> sprite);
  void SetColor(platform::Color color);
  void DumpFields(platform::FieldWriter& w) const override;

 private:
  platform::Ref<platform::SpriteRenderer> image;
};
