// The pieces BuildEconomyUi puts together (one source file each).
#pragma once
#include "platform/core/scene.h"
#include "platform/ui/tween.h"

class PanelFader;
class PayController;
class ShopButton;

namespace economy {

struct ShopParts {
  platform::Node* root = nullptr;
  platform::TweenAnimation* tween = nullptr;
  PanelFader* fader = nullptr;
  // The currency tab, switched on when a balance is short.
  ShopButton* goldTab = nullptr;
};

// The shop: tabs for dress-up suits, room suits and coins; the coins tab holds the conversion offers.
ShopParts BuildShop(platform::Node* canvas);
// The purchase dialog, its success panel and its not-enough panel.
PayController* BuildPayPanels(platform::Node* canvas, const ShopParts& shop);
// The top bar: counters and the shop button, drawn over the purchase panels.
struct CounterParts {
  platform::Node* coin = nullptr;
  platform::Node* diamond = nullptr;
};
CounterParts BuildCurrencyBar(platform::Node* canvas, const ShopParts& shop);
// The reward flight layer over everything.
void BuildFlightLayer(platform::Node* canvas, const CounterParts& counters);

}  // namespace economy
