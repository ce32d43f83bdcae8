// The dress-up templates: "Prefabs/SmallEquipItem" (grid cell), "Prefabs/BodyItem" (worn layer) and
// "Prefabs/ColorItem" (palette swatch).
#pragma once
#include <memory>

#include "platform/core/scene.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace dressup {
void RegisterTemplates();
// Cell size in the item grids, canvas pixels.
inline constexpr float kCellSize = 220;

// The look of a grid cell on root: its frame and button, the thumbnail and the badges (lock, "NEW",
// worn, favourite). The grid cell and the favourites tab's cells share it.
struct CellLook {
  platform::Image* thumb = nullptr;
  platform::Image* lock = nullptr;
  platform::Image* fresh = nullptr;
  platform::Text* freshText = nullptr;
  platform::Image* worn = nullptr;
  platform::Image* heart = nullptr;
  std::shared_ptr<platform::Sprite> selected, unselected;
};
CellLook BuildCellLook(platform::Node& root);
}  // namespace dressup
