#include "shell/ui/ItemPanel.h"

#include "platform/ui/tween.h"
#include "platform/ui/ui.h"
#include "shell/ui/ButtonSpriteChange.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"

using namespace platform;

namespace ui_kit {

ItemPanel BuildItemPanel(Node* parent, const ItemPanelDef& def) {
  ItemPanel out;
  Node* panel = Box(parent, "ItemPanel", {0.5f, 0}, {0, -40}, {1080, def.height});
  out.panel = panel;
  AddImage(panel, ui_art::Or("UI/Panel/white", ui_art::Panel(ui_art::kWhite, 48)), {1, 1, 1, 0.94f}, true);
  out.fold = panel->AddComponent<TweenAnimation>();
  // The anchored position, not the local one: the panel's first frame can come before the canvas has
  // its size, and a start taken from the local position then would fold the panel up the screen.
  out.fold->kind = TweenAnimation::Kind::AnchorPos;
  out.fold->isRelative = true;
  out.fold->endValue = {0, -def.foldBy, 0};
  out.fold->duration = 0.25f;

  // At the panel's right shoulder rather than its middle, where it would hide her feet.
  Node* foldButton = Box(panel, "Fold", {0.5f, 1}, {404, 70}, {132, 140});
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
  AddImage(row, nullptr, {0, 0, 0, 0});
  out.tabs = Box(row, "Content", {0, 0.5f}, {0, 0}, {100, 184});
  auto* grid = out.tabs->AddComponent<GridLayoutGroup>();
  grid->cellSize = {150, 176};
  grid->spacing = {10, 0};
  grid->padding[0] = grid->padding[1] = 52;  // the first and last tab clear the 48 px safe margin
  grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
  grid->constraintCount = 1;
  auto* scroll = row->AddComponent<ScrollRect>();
  scroll->content = out.tabs->GetComponent<RectTransform>();
  scroll->horizontal = true;
  scroll->vertical = false;
  return out;
}

Node* TabSlot(Node* tabs, const std::string& key, std::shared_ptr<Sprite> icon, const std::string& label) {
  Node* slot = Box(tabs, "Tab_" + key, {0, 1}, {0, 0}, {150, 176});
  AddImage(slot, ui_art::Clear(), {1, 1, 1, 1}, true);
  Node* button = Fill(slot, "Button", 6, 6, 6, 6);
  AddImage(button, nullptr, {0, 0, 0, 0});
  AddButton(button);
  Node* iconNode = Box(button, "Icon", {0.5f, 1}, {0, -4}, {120, 120});
  Image* iconImage = AddImage(iconNode, std::move(icon));
  iconImage->preserveAspect = true;
  iconImage->raycastTarget = false;
  Node* labelNode = Box(button, "Label", {0.5f, 0}, {0, 8}, {150, 40});
  AddText(labelNode, label, 24, ui_art::kInk, TextAnchor::MiddleCenter, true);
  return button;
}

}  // namespace ui_kit
