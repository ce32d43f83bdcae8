// Loading scene, frame-animation variant: shows its pictures one every 0.1 s while "Start" loads, and
// allows the switch after the last one.
#pragma once
#include <memory>
#include <vector>

#include "platform/render/render.h"
#include "platform/core/routines.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class FrameImage : public platform::Component {
 public:
  platform::Ref<platform::Image> image;
  std::vector<std::shared_ptr<platform::Sprite>> sprites;
  std::shared_ptr<platform::SceneLoad> operation;

  void Start() override;
  // Seconds the animation takes.
  float length() const { return 0.1f * static_cast<float>(sprites.size()); }

 private:
  platform::Routine LoadRoutine();
  platform::Routine FrameRoutine();
};
