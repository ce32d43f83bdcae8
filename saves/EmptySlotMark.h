// The "+" of an open save slot that holds nothing yet: shown only then, so it never shows through the
// preview of a slot that holds an outfit or a room.
#pragma once
#include <functional>

#include "platform/core/scene.h"

class EmptySlotMark : public platform::Component {
 public:
  // The "+" picture's node.
  platform::Ref<platform::Node> plus;
  // Whether the slot is open and holds nothing (set when built).
  std::function<bool()> openAndEmpty;

  void LateUpdate() override;
};
