// Builds the economy's part of the dress-up screen and registers its templates.
#pragma once

namespace platform {
class Node;
}

namespace economy {

// Registers the reward flight templates "Prefabs/GoldAnim" and "Prefabs/DiamondAnim".
void RegisterEconomyTemplates();
// Registers the suit cells "Prefabs/TaoItem" and "Prefabs/GoodTaoItem" (called by the above).
void RegisterSuitTemplates();

// Builds, as the last children of the HUD canvas: the shop, the currency bar along the top edge (coin and
// diamond counters, the shop button), the purchase dialog with its success and not-enough panels, and
// the reward flight layer. Call after everything else on that canvas, so the panels draw on top.
void BuildEconomyUi(platform::Node* hudCanvas);

}  // namespace economy
