#include "dressup/DressupTemplates.h"

#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"
#include "dressup/BodyItem.h"
#include "dressup/BodySmallItem.h"
#include "dressup/ClothColorCtr.h"

using namespace platform;
using namespace ui_kit;

namespace dressup {

CellLook BuildCellLook(Node& root) {
  CellLook look;
  auto* rt = root.AddComponent<RectTransform>();
  rt->sizeDelta = {kCellSize, kCellSize};
  look.unselected = ui_art::Or("UI/Cell/frame", ui_art::Panel(style::kWhite, style::radius::kCell));
  look.selected = ui_art::Or(
      "UI/Cell/selected", ui_art::RingPanel(style::kCellPicked, style::kPink, style::radius::kCell, 8));
  AddImage(&root, look.unselected, style::kWhite, true);
  Button* button = AddButton(&root);
  button->pressedColor = style::kCellPressed;

  Node* thumb = Fill(&root, "Thumb", 14, 14, 14, 14);
  look.thumb = AddImage(thumb, nullptr, {1, 1, 1, 1});
  look.thumb->preserveAspect = true;
  look.thumb->raycastTarget = false;

  Node* lock = Box(&root, "Lock", {1, 0}, {-10, 10}, {64, 64});
  look.lock = AddImage(lock, ui_art::Or("UI/Badge/lock", ui_art::Padlock(64)));
  look.lock->raycastTarget = false;

  Node* fresh = Box(&root, "New", {0, 1}, {6, -8}, {96, 44});
  look.fresh = AddImage(fresh, ui_art::Or("UI/Badge/new", ui_art::Pill(style::kPink, style::radius::kCell)));
  look.fresh->raycastTarget = false;
  look.fresh->enabled(false);
  look.freshText = Label(fresh, "NEW", style::text::kTiny, style::kWhite, true);
  look.freshText->enabled(false);

  // What she wears now: a check in the lower left corner, across from the lock.
  Node* worn = Box(&root, "Worn", {0, 0}, {10, 10}, {64, 64});
  look.worn = AddImage(worn, ui_art::Or("UI/Badge/worn", ui_art::CheckBadge(64, style::kPink)));
  look.worn->raycastTarget = false;
  look.worn->enabled(false);
  // A favourite: a heart in the upper right corner.
  Node* heart = Box(&root, "Heart", {1, 1}, {-8, -8}, {60, 60});
  look.heart = AddImage(heart, ui_art::Or("UI/Badge/heart", ui_art::HeartBadge(60, style::kPink)));
  look.heart->raycastTarget = false;
  look.heart->enabled(false);
  return look;
}

namespace {

void BuildCell(Node& root) {
  CellLook look = BuildCellLook(root);
  auto* cell = root.AddComponent<BodySmallItem>();
  cell->childImage = look.thumb;
  cell->lockImage = look.lock;
  cell->newImage = look.fresh;
  cell->selectImage = look.selected;
  cell->noSelectImage = look.unselected;
  cell->newLabel = look.freshText;
  cell->wornImage = look.worn;
  cell->heartImage = look.heart;
}

// A worn layer; its two overlays (tint mask, line art) stay empty unless the piece takes a tint.
void BuildLayer(Node& root) {
  root.AddComponent<SpriteRenderer>();
  root.AddComponent<BodyItem>();
  root.AddChild("white")->AddComponent<SpriteRenderer>();
  root.AddChild("line")->AddComponent<SpriteRenderer>();
  root.AddComponent<ClothColorCtr>();
}

void BuildSwatch(Node& root) {
  auto* rt = root.AddComponent<RectTransform>();
  rt->sizeDelta = {88, 88};
  AddImage(&root, ui_art::Disc(88, style::kWhite, style::Shade(style::kCream, 0.08f), 4));
  AddButton(&root);
  Node* face = Fill(&root, "Color", 10, 10, 10, 10);
  AddImage(face, ui_art::Disc(68, style::kWhite))->raycastTarget = false;
  // The ring around the colour the hair has now; MyColor shows it on one swatch.
  Node* ring = Fill(&root, "Ring", -6, -6, -6, -6);
  AddImage(ring, ui_art::Ring(100, style::kPink, 7))->raycastTarget = false;
  ring->SetActive(false);
  HitArea(&root);  // the palette spaces its swatches a finger apart
}

}  // namespace

void RegisterTemplates() {
  Templates::Register("Prefabs/SmallEquipItem", BuildCell);
  Templates::Register("Prefabs/BodyItem", BuildLayer);
  Templates::Register("Prefabs/ColorItem", BuildSwatch);
}

}  // namespace dressup
