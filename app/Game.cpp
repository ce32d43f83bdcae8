#include "app/Game.h"

#include "platform/scene.h"

namespace app {

void RegisterGame() {
  platform::SceneManager::Register("Loading",
                                   [](platform::Scene& scene) { scene.CreateRoot("Main Camera"); });
  platform::SceneManager::Register("Start", [](platform::Scene& scene) { scene.CreateRoot("Main Camera"); });
}

}  // namespace app
