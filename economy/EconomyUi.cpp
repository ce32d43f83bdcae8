#include "economy/EconomyUi.h"

#include "data/DataManager.h"
#include "economy/CoinAnimtion.h"
#include "economy/EconomyParts.h"
#include "platform/io/log.h"

namespace economy {

void BuildEconomyUi(platform::Node* hudCanvas) {
  if (!hudCanvas) return;
  ShopParts shop = BuildShop(hudCanvas);
  BuildPayPanels(hudCanvas, shop);
  // Over the panels, so a purchase shows its deduction and the flight lands on a counter in plain view.
  CounterParts counters = BuildCurrencyBar(hudCanvas, shop);
  BuildFlightLayer(hudCanvas, counters);
}

}  // namespace economy
