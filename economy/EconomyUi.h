// Builds the economy's part of the dress-up screen and registers its templates.
#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Node;
class Sprite;
}  // namespace platform

namespace economy {

// Registers the reward flight templates "Prefabs/GoldAnim" and "Prefabs/DiamondAnim".
void RegisterEconomyTemplates();
// Registers the suit cells "Prefabs/TaoItem" and "Prefabs/GoodTaoItem" (called by the above).
void RegisterSuitTemplates();

// Builds, as the last children of the HUD canvas: the shop, the currency bar along the top edge (coin and
// diamond counters, the shop button), the purchase dialog with its success and not-enough panels, and
// the reward flight layer. Call after everything else on that canvas, so the panels draw on top.
void BuildEconomyUi(platform::Node* hudCanvas);
// The pictures the economy's panels draw in code, as jobs that draw one each: run ahead (while the
// game loads), they leave the pictures drawn for the panels to find; a job's picture is kept only as
// long as someone holds it.
std::vector<std::function<std::shared_ptr<platform::Sprite>()>> ArtToDrawAhead();

}  // namespace economy
