#include "shell/ui/ItemPanel.h"

#include "platform/ui/tween.h"
#include "platform/ui/ui.h"
#include "shell/ui/ButtonSpriteChange.h"
#include "shell/ui/Kit.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"

using namespace platform;

namespace ui_kit {

namespace {
constexpr Vec2 kTabCell{150, 176};
}  // namespace

ItemPanel BuildItemPanel(Node* parent, const ItemPanelDef& def) {
  ItemPanel out;
  Node* panel = Box(parent, "ItemPanel", {0.5f, 0}, {0, -40}, {1080, def.height});
  out.panel = panel;
  // Opaque: the backdrop must not show through the grid.
  AddImage(panel, ui_art::Or("UI/Panel/white", ui_art::Panel(style::kWhite, style::radius::kCard)),
           style::kWhite, true);
  out.fold = panel->AddComponent<TweenAnimation>();
  // The anchored position, not the local one: the panel's first frame can come before the canvas has
  // its size, and a start taken from the local position then would fold the panel up the screen.
  out.fold->kind = TweenAnimation::Kind::AnchorPos;
  out.fold->isRelative = true;
  out.fold->endValue = {0, -def.foldBy, 0};
  out.fold->duration = style::motion::kSlide;

  // At the panel's right shoulder rather than its middle, where it would hide her feet.
  Node* foldButton = Box(panel, "Fold", {0.5f, 1}, {404, 90}, {132, 140});
  foldButton->tag(def.foldTag);
  auto down = ui_art::Or("UI/Icon/fold", ui_art::IconButton(ui_art::Glyph::FoldDown));
  auto up = ui_art::Or("UI/Icon/unfold", ui_art::IconButton(ui_art::Glyph::FoldUp));
  AddImage(foldButton, down);
  AddButton(foldButton);
  out.folder = foldButton->AddComponent<ButtonSpriteChange>();
  out.folder->dta = out.fold;
  out.folder->suo = down;
  out.folder->shen = up;

  Node* row = Box(panel, "Tabs", {0.5f, 1}, {0, -24}, {1080, 184});
  AddImage(row, nullptr, style::kClear);
  out.tabs = Box(row, "Content", {0, 0.5f}, {0, 0}, {100, 184});
  // The first and last tab clear the 48 px safe margin.
  Grid(out.tabs,
       {.cell = kTabCell, .spacing = {10, 0}, .pad = {.left = 52, .right = 52}, .count = 1, .byRows = true});
  auto* scroll = row->AddComponent<ScrollRect>();
  scroll->content = out.tabs->GetComponent<RectTransform>();
  scroll->horizontal = true;
  scroll->vertical = false;
  // Over the edge of the tab row it reaches into, so the whole button takes taps.
  foldButton->SetAsLastSibling();
  return out;
}

Node* TabSlot(Node* tabs, const std::string& key, std::shared_ptr<Sprite> icon, const std::string& label) {
  Node* slot = Box(tabs, "Tab_" + key, {0, 1}, {0, 0}, kTabCell);
  AddImage(slot, ui_art::Clear(), style::kWhite, true);
  Node* button = Fill(slot, "Button", 6, 6, 6, 6);
  AddImage(button, nullptr, style::kClear);
  AddButton(button);
  Node* iconNode = Box(button, "Icon", {0.5f, 1}, {0, -4}, {120, 120});
  Image* iconImage = AddImage(iconNode, std::move(icon));
  iconImage->preserveAspect = true;
  iconImage->raycastTarget = false;
  Node* labelNode = Box(button, "Label", {0.5f, 0}, {0, 8}, {150, 40});
  AddText(labelNode, label, style::text::kTiny, style::kInk, TextAnchor::MiddleCenter, true);
  return button;
}

}  // namespace ui_kit
