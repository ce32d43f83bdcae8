// The top bar: the coin and diamond counters and the shop button.
#include "economy/CoinUI.h"
#include "economy/DiamondUI.h"
#include "economy/EconomyArt.h"
#include "economy/EconomyParts.h"
#include "economy/FitText.h"
#include "economy/OpenShopButton.h"
#include "shell/ui/Kit.h"
#include "shell/ui/PanelFader.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"

using namespace platform;
using namespace ui_kit;

namespace economy {
namespace {

// The counters sit in the row of the back key and the music switch; the shop button under the back key.
constexpr float kRow = 140;  // centre, from the top

// A counter pill with its currency icon overlapping its left end; the label carries the counter. Returns
// the icon: the pictures of a flight land on it.
Node* Counter(Node* bar, const std::string& name, float x, CoinType type) {
  Node* icon = nullptr;
  Node* label = ui_kit::Counter(bar, name, {x, -kRow}, art::CurrencyIcon(type), &icon);
  label->AddComponent<FitText>();
  if (type == CoinType::Diamond)
    label->AddComponent<DiamondUI>();
  else
    label->AddComponent<CoinUI>();
  return icon;
}

}  // namespace

CounterParts BuildCurrencyBar(Node* canvas, const ShopParts& shop) {
  CounterParts parts;
  Node* bar = Fill(canvas, "CurrencyBar");
  // Between the back key and the settings gear, close together.
  parts.coin = Counter(bar, "CoinCounter", 345, CoinType::Gold);
  parts.diamond = Counter(bar, "DiamondCounter", 635, CoinType::Diamond);

  Node* shopButton = CentredBox(bar, "ShopButton", {0, 1}, {126, -300}, {132, 140});
  shopButton->AddComponent<CanvasGroup>();
  AddImage(shopButton, art::ShopIcon(), style::kWhite);
  shopButton->AddComponent<Button>();
  auto* open = shopButton->AddComponent<OpenShopButton>();
  open->storeAnim = shop.tween;
  open->storePanel = shop.fader;
  return parts;
}

}  // namespace economy
