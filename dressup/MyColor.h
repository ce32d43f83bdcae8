// The hair palette: one swatch per hair colour; a swatch tints fringe and back hair together.
#pragma once
#include <memory>

#include "platform/render.h"
#include "platform/scene.h"

class MyColor : public platform::Component {
 public:
  // Shown on the no-tint swatch.
  std::shared_ptr<platform::Sprite> sprite;
  void Start() override;
  void WaitInit();

 private:
  bool go = false;  // the swatch template is there
};
