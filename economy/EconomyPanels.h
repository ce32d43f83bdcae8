// The economy screens' builders over the UI kit: pill buttons, modal panels, ribbons, fades.
// Positions and sizes are canvas pixels of the 1080 x 1920 reference.
#pragma once
#include <memory>
#include <string>

#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"

class PanelFader;
class ReturnButton;

namespace economy::ui {

// The house pill ("UI/Button/" + colour: butter, grey, lilac, mint, pink, sky), sliced.
std::shared_ptr<platform::Sprite> Pill(const std::string& colour);
// A pill button with a label (the label node is "Text").
platform::Button* PillButton(platform::Node* parent, const std::string& name, platform::Vec2 pos,
                             platform::Vec2 size, const std::string& colour, const std::string& text,
                             int fontSize = 52);

// A full-screen panel that fades in when its tween plays forward: a dim backdrop that swallows taps,
// and a white card that pops in.
struct Panel {
  platform::Node* root = nullptr;
  platform::Node* card = nullptr;
  platform::TweenAnimation* tween = nullptr;
  PanelFader* fader = nullptr;
};
Panel ModalPanel(platform::Node* parent, const std::string& name, platform::Vec2 cardSize);
// A ribbon title across the top of a card.
platform::Node* Ribbon(platform::Node* card, const std::string& text, const std::string& colour,
                       float cardHeight);
// The close action of a panel: its tween played backward.
ReturnButton* CloseAction(platform::Node* buttonNode, platform::TweenAnimation* panelTween);
// Makes a panel fade (its canvas group from 0 to 1); the panel starts hidden.
platform::TweenAnimation* FadeTween(platform::Node* panel, PanelFader** fader = nullptr);

}  // namespace economy::ui
