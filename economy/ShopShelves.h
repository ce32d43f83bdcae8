// The shop's suit shelves: hands their content nodes to the scene controller, which places the suit
// cells there, and shows a hint on a shelf that has no cells yet.
#pragma once
#include "platform/core/scene.h"

class ShopShelves : public platform::Component {
 public:
  platform::Ref<platform::Node> suitContent, roomSuitContent;
  platform::Ref<platform::Node> suitHint, roomSuitHint;

  void Start() override;
  void Update() override;
};
