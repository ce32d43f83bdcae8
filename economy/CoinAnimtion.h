// The reward flight starter: coins or diamonds fly to their counter when a balance rises.
#pragma once
#include "data/Enums.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class GoldAnim;

class CoinAnimtion : public platform::Component {
 public:
  // The one flight starter; set when it is created, cleared when it goes.
  static CoinAnimtion* _instance;

  // Shown when a flight starts; the flights' container (the first child of this node) is it or lies in it.
  platform::Ref<platform::Node> CoinPanel;
  // The new coin / diamond balance, shown during a coin / diamond flight.
  platform::Ref<platform::Text> coinNum;
  platform::Ref<platform::Text> DiamondNum;
  // The coin and diamond counters the pictures fly to.
  platform::Ref<platform::Node> target;
  platform::Ref<platform::Node> targetDiamond;

  ~CoinAnimtion() override;
  void Awake() override;
  // Starts a flight towards the counter of type; coinSum is the new balance.
  virtual void ShowCoin(int coinSum, CoinType type);
  // The flight most recently started (tests; empty once it ended).
  GoldAnim* lastFlight() const { return lastFlight_.get(); }

 private:
  platform::Ref<GoldAnim> lastFlight_;
};
