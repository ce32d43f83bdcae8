// The loading scene "Loading": title art, the loading animation and the progress bar.
#pragma once
#include "platform/core/scene.h"

namespace app {
void BuildLoadingScene(platform::Scene& scene);
// Frames of the loading animation (each shown 0.1 s).
inline constexpr int kLoadingFrames = 6;
}  // namespace app
