// Puts the palette's close action on the back-key stack while the palette is open, and takes it off
// again when a category tab closes the palette first.
#pragma once
#include <cstddef>
#include <memory>

#include "platform/core/scene.h"
#include "platform/ui/tween.h"

class ReturnButton;

class PaletteBack : public platform::Component {
 public:
  platform::Ref<platform::TweenAnimation> panel;  // the palette's opening tween
  platform::Ref<ReturnButton> close;              // its close action

  void LateUpdate() override;
  bool registered() const { return live_ != nullptr; }

 private:
  std::shared_ptr<bool> live_;
  std::size_t index_ = 0;
  float last_ = 0;
};
