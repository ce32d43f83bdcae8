// A coin offer of the shop. Of type ActiveVideo it asks for the rewarded video that pays coins.
#pragma once
#include <functional>

#include "data/Enums.h"
#include "platform/core/scene.h"

class BuyGoldButton : public platform::Component {
 public:
  CurrentBuyType currentBuyType = CurrentBuyType::ActiveVideo;

  void Start() override;
  void OnClick();
};
