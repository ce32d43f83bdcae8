// The dress-up templates: "Prefabs/SmallEquipItem" (grid cell), "Prefabs/BodyItem" (worn layer) and
// "Prefabs/ColorItem" (palette swatch).
#pragma once

namespace dressup {
void RegisterTemplates();
// Cell size in the item grids, canvas pixels.
inline constexpr float kCellSize = 220;
}  // namespace dressup
