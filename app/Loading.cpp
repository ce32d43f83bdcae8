/*
 * Starts the load with its switch held, then moves the node 10 units a frame until it may be
 * released.
 */
#include "app/Loading.h"

using namespace platform;

void Loading::Start() {
  StartCoroutine(LoadRoutine());
}

Routine Loading::LoadRoutine() {
  operation = SceneManager::LoadSceneAsync("Start");
  operation->allowSceneActivation = false;
  StartCoroutine(SlideRoutine());
  co_await operation;
}

Routine Loading::SlideRoutine() {
  // From x = -600 this takes 60 frames.
  while (node()->localPosition().x < 0) {
    co_await NextFrame{};
    Vec3 p = node()->localPosition();
    p.x += 10;
    node()->localPosition(p);
  }
  operation->allowSceneActivation = true;
}
