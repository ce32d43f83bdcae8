// Builds the text sticker (hidden until a style is tapped) and its style buttons.
#pragma once
#include <vector>

#include "data/FontJsonObejct.h"
#include "platform/core/scene.h"

namespace dressup {

struct TextSticker {
  platform::Node* sticker = nullptr;  // the sticker's node (FontItem), in the world
  platform::Node* canvas = nullptr;   // the canvas that draws its text
};

// The styles offered, in button order.
const std::vector<FontJsonObejct>& StickerStyles();
// styles: the grid node that takes one style button per style.
TextSticker BuildTextSticker(platform::Scene& scene, platform::Node* styles);

}  // namespace dressup
