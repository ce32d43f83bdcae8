// A coin offer of the shop. Of type ActiveVideo it asks for the rewarded video that pays coins.
#pragma once
#include <functional>

#include "data/Enums.h"
#include "platform/core/scene.h"

class BuyGoldButton : public platform::Component {
 public:
  CurrentBuyType currentBuyType = CurrentBuyType::ActiveVideo;

  // The advert manager's video request; the outside services install it at start. Empty: the button
  // does nothing.
  static inline std::function<void(CurrentVideoFrom)> playJiLi;

  void Start() override;
  void OnClick();
};
