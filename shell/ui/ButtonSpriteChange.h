// The item panel's fold button: folds or unfolds the panel and moves the character with it.
#pragma once
#include <memory>

#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"

class ButtonSpriteChange : public platform::Component {
 public:
  platform::Ref<platform::TweenAnimation> dta;  // folds the panel when played forward
  bool State = true;                            // true: unfolded
  std::shared_ptr<platform::Sprite> suo, shen;  // icons while unfolded / folded
  platform::Ref<platform::Node> bodyPos;        // moved with the fold; may be none

  void Start() override;
  void OnClickButton();

 private:
  platform::Ref<platform::Image> image;
};
