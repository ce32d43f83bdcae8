// The renderers of a selection frame: its edge lines and its corner buttons.
#pragma once
#include <vector>

#include "platform/render/render.h"
#include "platform/core/scene.h"

class GetLineArr : public platform::Component {
 public:
  // Frames draw above every object whose order is lower: lines at 10001, corner buttons at 10002.
  static constexpr int kLineOrder = 10001;
  static constexpr int kButtonOrder = 10002;

  std::vector<platform::Ref<platform::SpriteRenderer>> LineSpriteArr;
  std::vector<platform::Ref<platform::SpriteRenderer>> buttonSpriteArr;

  // Puts the lines and buttons back at their fixed orders.
  void ApplyOrders();
};
