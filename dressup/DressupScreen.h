// Builds the dress-up screen into the main scene: background, character, tabs, grids, palette, tools.
#pragma once
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class ResetBody;
namespace platform {
class TweenAnimation;
}

namespace dressup {

struct DressupScreen {
  platform::Node* character = nullptr;  // the character node (worn layers below it)
  ResetBody* reset = nullptr;
  platform::TweenAnimation* palette = nullptr;  // the palette's opening tween
  platform::Button* challenge = nullptr;        // opens the daily challenge (its card is built later)
  // Everything the screen shows, to hide while another screen is up.
  std::vector<platform::Node*> nodes;
};

// The character with her skin and four fixed layers, as a "Body" child of stage (a node that maps
// reference pixels to world units); returns the character node.
platform::Node* BuildCharacter(platform::Node* stage);

// bgCanvas draws behind the character, canvas in front of it.
DressupScreen BuildDressupScreen(platform::Scene& scene, platform::Node* bgCanvas, platform::Node* canvas);

// Tabs in the order they are shown, with their labels.
struct TabInfo {
  int category;
  const char* label;
  const char* art;  // "UI/Tab/" + art
};
const TabInfo* Tabs(int& count);

}  // namespace dressup
