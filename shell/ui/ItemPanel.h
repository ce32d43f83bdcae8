// The foldable item panel along the bottom of a screen, as the dress-up screen and the room both have
// it: a rounded panel that slides down when folded, its fold button, and a sideways row of category tabs.
#pragma once
#include <memory>
#include <string>

#include "platform/render/render.h"
#include "platform/core/scene.h"

class ButtonSpriteChange;
namespace platform {
class TweenAnimation;
}

namespace ui_kit {

struct ItemPanelDef {
  float height = 760;
  // How far folding moves the panel down, canvas pixels.
  float foldBy = 500;
  // The fold button's tag, by which the tabs find it.
  const char* foldTag = "poston";
};

struct ItemPanel {
  platform::Node* panel = nullptr;
  platform::TweenAnimation* fold = nullptr;
  ButtonSpriteChange* folder = nullptr;
  platform::Node* tabs = nullptr;  // the row's content: one TabSlot per category
};

// "ItemPanel" under parent, with "Fold" and "Tabs/Content".
ItemPanel BuildItemPanel(platform::Node* parent, const ItemPanelDef& def);
// A tab in the row: "Tab_" + key with its highlight image, and its "Button" with icon and label, which
// it returns.
platform::Node* TabSlot(platform::Node* tabs, const std::string& key, std::shared_ptr<platform::Sprite> icon,
                        const std::string& label);

}  // namespace ui_kit
