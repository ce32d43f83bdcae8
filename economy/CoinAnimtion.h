// The reward flight starter: coins or diamonds fly to their counter when a balance rises.
#pragma once
#include "data/Enums.h"
#include "platform/scene.h"

class CoinAnimtion : public platform::Component {
 public:
  // The one flight starter; set when it is created, cleared when it goes.
  static CoinAnimtion* _instance;

  ~CoinAnimtion() override;
  void Awake() override;
  // Starts a flight towards the counter of type; coinSum is the new balance.
  virtual void ShowCoin(int coinSum, CoinType type);
};
