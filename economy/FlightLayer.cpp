// The reward flight: its templates and the layer over the screen where flights play.
#include <cmath>

#include "shell/ui/UiArt.h"
#include "economy/CoinAnimtion.h"
#include "economy/EconomyArt.h"
#include "economy/EconomyParts.h"
#include "economy/EconomyUi.h"
#include "economy/FitText.h"
#include "economy/GoldAnim.h"
#include "shell/ui/UiKit.h"

using namespace platform;
using namespace ui_kit;

namespace economy {
namespace {

// Pictures per level group; only the first shows at the smallest level, the third flies unseen.
constexpr int kGroupSizes[5] = {12, 8, 8, 8, 10};

// Builds the node tree GoldAnim expects: children "Lv1" to "Lv5", each holding its group's
// pictures, all sharing one icon.
void BuildFlight(Node& root, CoinType type) {
  root.AddComponent<RectTransform>()->SetSize(10, 10);
  auto icon = art::FlyIcon(type);
  for (int k = 0; k < 5; ++k) {
    Node* level = Box(&root, "Lv" + std::to_string(k + 1), {0.5f, 0.5f}, {0, 0}, {10, 10});
    const int n = kGroupSizes[k];
    for (int j = 0; j < n; ++j) {
      // A sunflower spread: even, natural-looking, and the same every time.
      const float angle = j * 2.39996f + k * 0.7f;
      // The square root keeps the outer pictures from thinning out. In a group of 8 the radius
      // runs from 92.5 (j = 0) to about 214.6 (j = 7).
      const float radius = 50 + 170 * std::sqrt((j + 0.5f) / n);
      // The remainder is 0 to 3, so sizes are 70, 78, 86 or 94; the first group begins 70, 94, 86,
      // 78.
      const float size = 70 + 8 * float((j * 7 + k * 3) % 4);
      Node* picture = Box(level, "Img" + std::to_string(j), {0.5f, 0.5f},
                          {radius * std::cos(angle), radius * std::sin(angle)}, {size, size});
      Image* image = AddImage(picture, icon, style::kWhite);
      image->raycastTarget = false;
      image->preserveAspect = true;
    }
  }
  // Added once the tree is complete, because its Awake looks the level nodes up by name and
  // collects their pictures.
  root.AddComponent<GoldAnim>();
}

// The icon is a child of the label, so switching the label on or off takes its icon along. It
// spans -230 to -120 from the label's centre, ending just where the 240 wide label begins.
Text* RewardLabel(Node* pill, const std::string& name, CoinType type) {
  Node* label = Box(pill, name, {0.5f, 0.5f}, {40, 4}, {240, 96});
  Text* text = BoldText(label, "0", style::text::kHeadline, style::kInk);
  text->wrap = false;
  label->AddComponent<FitText>();
  Node* icon = Box(label, "Icon", {0.5f, 0.5f}, {-175, -2}, {110, 110});
  AddImage(icon, art::CurrencyIcon(type), style::kWhite)->raycastTarget = false;
  return text;
}

}  // namespace

void RegisterEconomyTemplates() {
  Templates::Register("Prefabs/GoldAnim", [](Node& root) { BuildFlight(root, CoinType::Gold); });
  Templates::Register("Prefabs/DiamondAnim", [](Node& root) { BuildFlight(root, CoinType::Diamond); });
  RegisterSuitTemplates();
}

// The starter sits on the layer, not on the panel, so it stays active while the panel is hidden.
// Both reward labels share one place on the pill.
void BuildFlightLayer(Node* canvas, const CounterParts& counters) {
  Node* layer = Fill(canvas, "CoinAnim");
  Node* panel = Fill(layer, "CoinPanel");
  Node* pill = CentredBox(panel, "Reward", {0.5f, 1}, {0, -300}, {420, 120});
  AddImage(pill, ui_art::Or("UI/Panel/white", ui_art::Panel(style::kWhite, style::radius::kCard)),
           style::kWhite, true)
      ->raycastTarget = false;
  auto* starter = layer->AddComponent<CoinAnimtion>();
  starter->CoinPanel = panel;
  starter->coinNum = RewardLabel(pill, "CoinNum", CoinType::Gold);
  starter->DiamondNum = RewardLabel(pill, "DiamondNum", CoinType::Diamond);
  starter->target = counters.coin;
  starter->targetDiamond = counters.diamond;
  // Hidden last, after everything on it is built and wired; it stays off until a flight needs it.
  panel->SetActive(false);
}

}  // namespace economy
