// The pieces every screen builds its panels from, over the primitives of UiKit.h and the house style
// of Style.h: pill buttons, round icon buttons, the close button, modal panels with their dim and fade,
// grids and counters. Each takes a small definition with defaults; the rest comes from the
// style. Positions and sizes are canvas pixels of the 1080 x 1920 reference, y up.
#pragma once
#include <memory>
#include <string>

#include "platform/core/scene.h"
#include "platform/render/render.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"
#include "shell/ui/Style.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"

class PanelFader;

namespace ui_kit {

// The faces of the house pills ("UI/Button/pink" and so on when drawn).
enum class Tone { Pink, Sky, Butter, Mint, Lilac, Grey };
platform::Color Face(Tone tone);
// The lettering that reads on a face: ink on the pale ones, white on the rest.
platform::Color Lettering(Tone tone);
// The pill picture of a tone, sliced.
std::shared_ptr<platform::Sprite> Pill(Tone tone);

struct PillDef {
  std::string name{};
  std::string label{};  // in the child "Text"; none when empty
  Tone tone = Tone::Pink;
  platform::Vec2 pos{};
  platform::Vec2 size = style::kPillSize;
  platform::Vec2 anchor{0.5f, 0.5f};
  int textSize = style::text::kButton;
  float iconRoom = 0;    // room kept free on the left for an icon; the label moves right of it
  bool centred = false;  // pivot in the middle whatever the anchor (CentredBox)
};
// A pill button with its label.
platform::Button* PillButton(platform::Node* parent, const PillDef& def);

struct IconDef {
  std::string name{};
  std::string art{};                           // the picture under "UI/Icon/"
  ui_art::Glyph glyph = ui_art::Glyph::Close;  // drawn when the picture is missing
  platform::Vec2 pos{};
  platform::Vec2 anchor{0, 1};
  platform::Vec2 size = style::kToolBox;
  bool centred = false;  // pivot in the middle whatever the anchor (CentredBox)
};
// A round tool button: a white plate with a glyph.
platform::Button* IconButton(platform::Node* parent, const IconDef& def);

// The close button of a card, "Close": in its top-right corner, or inset the same from the edge that
// anchor names ({0.5, 0}: the middle of the bottom edge).
platform::Button* CloseButton(platform::Node* card, platform::Vec2 anchor = {1, 1});

// The dim behind a modal card, on node (which then swallows every tap that reaches it).
platform::Image* AddDim(platform::Node* node, platform::Color dim = style::kDim);
// Makes a panel fade (its canvas group from 0 to 1); the panel starts hidden.
platform::TweenAnimation* FadeTween(platform::Node* panel, PanelFader** fader = nullptr,
                                    float seconds = style::motion::kFade);

struct ModalDef {
  std::string name{};
  platform::Vec2 cardSize{780, 900};
  // A modal opened over another one covers it exactly; its lighter dim keeps the two from blacking out
  // the screen.
  platform::Color dim = style::kDim;
};
// A full-screen panel that fades in when its tween plays forward: a dim backdrop "Dim" that swallows
// taps, and an opaque white "Card" that pops in.
struct Panel {
  platform::Node* root = nullptr;
  platform::Node* card = nullptr;
  platform::TweenAnimation* tween = nullptr;
  PanelFader* fader = nullptr;
};
Panel Modal(platform::Node* parent, const ModalDef& def);

struct TabDef {
  std::string name{};
  std::string label{};
  float x = 0;  // along the row, from its middle
  platform::Vec2 size{310, 112};
  Tone off = Tone::Lilac, on = Tone::Pink;
};
// A tab of a row of pill tabs, one of group: the "On" picture shows while it is chosen.
platform::Toggle* PillTab(platform::Node* row, platform::ToggleGroup* group, const TabDef& def);

struct Pad {
  float left = 0, right = 0, top = 0, bottom = 0;
};
struct GridDef {
  platform::Vec2 cell{100, 100};
  platform::Vec2 spacing{style::space::kGap, style::space::kGap};
  Pad pad{};
  int count = 1;  // columns (rows when byRows)
  bool byRows = false;
  bool fitContent = true;  // the content grows to fit its cells (a scroll view's)
};
// Lays the children of content out as a grid.
platform::GridLayoutGroup* Grid(platform::Node* content, const GridDef& def);

// A counter: a white pill with an icon overlapping its left end and a bold number "Num"; returns the
// number's node.
platform::Node* Counter(platform::Node* parent, const std::string& name, platform::Vec2 pos,
                        std::shared_ptr<platform::Sprite> icon, platform::Node** iconNode = nullptr);

// Gives the keyboard's focus ring the house look (a pink frame with a white inner line).
void StyleFocusRing();

}  // namespace ui_kit
