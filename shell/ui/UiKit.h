// Small builders for UI nodes, used by the scene builders (our scene data is code).
#pragma once
#include <memory>
#include <string>

#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "shell/ui/Style.h"

namespace ui_kit {

// A rect node under parent: anchored at anchor (normalized), offset by pos (canvas pixels, y up), of
// size. The pivot is the anchor, so pos places the matching point of the node: its top-left corner for
// {0, 1}, its centre for {0.5, 0.5}.
platform::Node* Box(platform::Node* parent, const std::string& name, platform::Vec2 anchor,
                    platform::Vec2 pos, platform::Vec2 size);
// As Box, but the pivot stays in the middle whatever the anchor, so pos always places the centre.
platform::Node* CentredBox(platform::Node* parent, const std::string& name, platform::Vec2 anchor,
                           platform::Vec2 pos, platform::Vec2 size);
// A rect node that fills its parent, inset by the given margins (left, bottom, right, top).
platform::Node* Fill(platform::Node* parent, const std::string& name, float left = 0, float bottom = 0,
                     float right = 0, float top = 0);
platform::Image* AddImage(platform::Node* node, std::shared_ptr<platform::Sprite> sprite,
                          platform::Color color = {1, 1, 1, 1}, bool sliced = false);
platform::Button* AddButton(platform::Node* node);
// Lets a button smaller than style::kMinHit take taps over that much, centred on it (its graphic's
// hit slop): the picture stays as it is.
void HitArea(platform::Node* button, float least = style::kMinHit);
// The texts of AddText, BoldText and Label are the English of the code (msgids): each is shown in the
// player's language and follows a switch of language (platform/ui/translated.h). A text made of
// numbers or of the player's own words passes through unchanged, as no catalogue holds it.
platform::Text* AddText(platform::Node* node, const std::string& text, int size, platform::Color color,
                        platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter,
                        bool bold = false);
// Bold text on node itself: the face of numbers, prices and titles.
platform::Text* BoldText(platform::Node* node, const std::string& text, int size, platform::Color color,
                         platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter);
// A text child that fills node.
platform::Text* Label(platform::Node* node, const std::string& text, int size, platform::Color color,
                      bool bold = false);
// The bold face for numbers and titles.
std::shared_ptr<platform::Font> BoldFont();

}  // namespace ui_kit
