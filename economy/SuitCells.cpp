// The shop's suit cells, "Prefabs/TaoItem" and, for the rate suit, "Prefabs/GoodTaoItem": the banner on
// the left, the members' thumbnails on the right above the buy button, and the wear-all button that
// takes the buy button's place once the suit is bought.
#include "economy/EconomyArt.h"
#include "economy/EconomyUi.h"
#include "economy/FitText.h"
#include "economy/SuitThumbs.h"
#include "economy/TaoItem.h"
#include "economy/WearAll.h"
#include "platform/io/i18n.h"
#include "shell/ui/Kit.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"

using namespace platform;
using namespace ui_kit;

namespace economy {
namespace {

constexpr Vec2 kCell{960, 440};
constexpr Vec2 kButton{360, 118};
constexpr Vec2 kButtonPos{-28, 28};

// A pill at the bottom right of the cell with an icon on its left and a label.
Button* CellButton(Node* bg, const std::string& name, Tone tone, std::shared_ptr<Sprite> icon,
                   const std::string& text) {
  Button* button = PillButton(bg, {.name = name,
                                   .label = text,
                                   .tone = tone,
                                   .pos = kButtonPos,
                                   .size = kButton,
                                   .anchor = {1, 0},
                                   .iconRoom = 84});
  Node* n = button->node();
  Text* label = n->Find("Text")->GetComponent<Text>();
  label->wrap = false;
  label->node()->AddComponent<FitText>();
  Node* iconNode = Box(n, "Icon", {0.5f, 0.5f}, {-118, 2}, {84, 84});
  AddImage(iconNode, std::move(icon), style::kWhite)->raycastTarget = false;
  return button;
}

void BuildSuitCell(Node& root, bool rate) {
  auto* rt = root.AddComponent<RectTransform>();
  rt->sizeDelta = kCell;
  auto* cell = root.AddComponent<TaoItem>();

  Node* bg = Fill(&root, "BG");
  AddImage(bg, ui_art::Or("UI/Panel/white", ui_art::Panel(style::kWhite, style::radius::kCard)),
           style::kWhite, true)
      ->raycastTarget = false;
  // Child 0 of the buy button's parent: the wear-all button, in view once the suit is bought.
  Button* wear =
      CellButton(bg, "WearAll", Tone::Mint, ui_art::Or("UI/Icon/dressup", art::Sparkle()), N_("Wear all"));
  Node* check = Box(wear->node(), "Check", {0.5f, 0.5f}, {-118, 2}, {84, 84});
  AddImage(check, ui_art::Or("UI/Badge/check", art::Sparkle()), style::kWhite)->raycastTarget = false;
  check->SetActive(false);
  wear->node()->AddComponent<WearAll>();
  wear->node()->SetActive(false);
  // Child 1: the buy button; its child 1 is the currency icon (the star on the rate suit).
  Button* buy = rate ? CellButton(bg, "Button", Tone::Butter, art::Star(), N_("Comment"))
                     : CellButton(bg, "Button", Tone::Pink, art::CurrencyIcon(CoinType::Gold), "0");

  Node* banner = Box(&root, "Banner", {0, 1}, {28, -28}, {540, 270});
  Image* picture = AddImage(banner, nullptr, style::kWhite);
  picture->preserveAspect = true;
  picture->raycastTarget = false;
  Text* caption =
      BoldText(Box(&root, "Caption", {0, 0}, {28, 28}, {540, 118}), "", style::text::kLabel, style::kInk);
  caption->wrap = true;

  Node* single = SuitThumbGrid(&root, {1, 1}, {-28, -28}, {kButton.x, 250});
  (void)single;
  Node* surprise = Box(&root, "Surprise", {1, 1}, {-28, -28}, {kButton.x, 250});
  AddImage(surprise, ui_art::Or("UI/Panel/cream", ui_art::Panel(style::kCream, style::radius::kCell)),
           style::kWhite, true)
      ->raycastTarget = false;
  Node* mark = Box(surprise, "Mark", {0.5f, 0.5f}, {0, 40}, {110, 110});
  AddImage(mark, art::Sparkle(), style::kPink)->raycastTarget = false;
  BoldText(Box(surprise, "Text", {0.5f, 0.5f}, {0, -62}, {330, 70}), "Surprise set!", style::text::kLabel,
           style::kLilacDark);
  surprise->SetActive(false);

  Node* fresh = Box(&root, "New", {0, 1}, {8, -8}, {120, 56});
  Image* newImage = AddImage(
      fresh, ui_art::Or("UI/Badge/new", ui_art::Pill(style::kPink, style::radius::kCell)), style::kWhite);
  newImage->raycastTarget = false;
  newImage->enabled(false);
  Text* newText = Label(fresh, "NEW", style::text::kSmall, style::kWhite, true);
  newText->enabled(false);

  cell->childImage = picture;
  cell->button = buy;
  cell->text = rate ? nullptr : buy->node()->Find("Text")->GetComponent<Text>();
  cell->newImage = newImage;
  cell->newLabel = newText;
  cell->diamondicon = art::CurrencyIcon(CoinType::Diamond);
  cell->surprise = surprise;
  cell->caption = caption;
}

}  // namespace

void RegisterSuitTemplates() {
  Templates::Register("Prefabs/TaoItem", [](Node& root) { BuildSuitCell(root, false); });
  Templates::Register("Prefabs/GoodTaoItem", [](Node& root) { BuildSuitCell(root, true); });
}

}  // namespace economy
