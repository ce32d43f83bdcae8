#include "app/FrameImage.h"

#include "app/StartWarmup.h"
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
    // The rest of this picture's tenth of a second is free: the Start screen's drawn pictures are
    // drawn meanwhile, a part each time.
    app::DrawStartArtAhead(30);
  }
  TimelineMark("loading last picture");
  operation->allowSceneActivation = true;
}
