// The main scene "Start": managers, the dress-up screen, the tool bar and the exit panel.
#pragma once
#include "platform/core/scene.h"

namespace app {
void BuildStartScene(platform::Scene& scene);
// Resources the loading scene warms for it.
std::vector<std::string> StartPreload();
}  // namespace app
