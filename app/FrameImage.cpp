#include "app/FrameImage.h"

#include "platform/io/timeline.h"

using namespace platform;

void FrameImage::Start() {
  Scene* scene = SceneManager::active();
  if (!scene || scene->name() != "Loading") return;
  StartCoroutine(LoadRoutine());
}

Routine FrameImage::LoadRoutine() {
  operation = SceneManager::LoadSceneAsync("Start");
  operation->allowSceneActivation = false;
  StartCoroutine(FrameRoutine());
  co_await operation;
}

Routine FrameImage::FrameRoutine() {
  for (const auto& frame : sprites) {
    co_await WaitSeconds{0.1f};
    if (image) image->sprite = frame;
  }
  TimelineMark("loading last picture");
  operation->allowSceneActivation = true;
}
