#include "economy/CoinAnimtion.h"

#include "platform/log.h"

CoinAnimtion* CoinAnimtion::_instance = nullptr;

CoinAnimtion::~CoinAnimtion() {
  if (_instance == this) _instance = nullptr;
}

void CoinAnimtion::Awake() {
  _instance = this;
}

void CoinAnimtion::ShowCoin(int coinSum, CoinType type) {
  // PLACEHOLDER: the flight itself (templates, bursts, counters) is not built yet; until then a rise is
  // only logged.
  platform::Log() << "reward flight to " << coinSum << " " << EnumName(type) << " (not built yet)";
}
