// Loading scene, sliding variant: the node slides in from the left while "Start" loads, and the switch
// is allowed once it has arrived (x reaches 0).
#pragma once
#include <memory>

#include "platform/core/routines.h"
#include "platform/core/scene.h"

class Loading : public platform::Component {
 public:
  std::shared_ptr<platform::SceneLoad> operation;

  void Start() override;

 private:
  platform::Routine LoadRoutine();
  platform::Routine SlideRoutine();
};
