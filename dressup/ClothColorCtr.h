// Colour of a worn top, dress, skirt or trousers whose art takes a tint: the piece's white mask over its
// picture in the palette colour, and its line art (trims, prints, details) untinted on top. The rules are
// the hair's: the colour id is written into the worn record (tintId), 18 takes the tint off, and a piece
// keeps its colour for the next time it is worn.
#pragma once
#include <cstdint>

#include "platform/core/scene.h"
#include "platform/render/render.h"

class BodyItem;

class ClothColorCtr : public platform::Component {
 public:
  void Awake() override;
  // Tints the piece worn on this layer with palette row colorId and writes it into its record; false
  // (and nothing changes) when the piece keeps its own colours.
  bool Tint(std::int16_t colorId);
  // Shows the tint the worn record carries (none for a piece that does not tint); the wear calls it.
  void Show();

 private:
  void Resolve();
  void Clear();
  platform::Ref<BodyItem> bodyItem;
  platform::Ref<platform::SpriteRenderer> white;
  platform::Ref<platform::SpriteRenderer> line;
};

namespace dressup {
// The tint controller of the layer that wears a piece of category type on character, if any.
ClothColorCtr* WornClothLayer(platform::Node* character, int category);
}  // namespace dressup
