// The shop's suit cells, "Prefabs/TaoItem" and, for the rate suit, "Prefabs/GoodTaoItem": the banner on
// the left, the members' thumbnails on the right above the buy button, and the wear-all button that
// takes the buy button's place once the suit is bought.
#include "economy/EconomyArt.h"
#include "economy/EconomyPanels.h"
#include "economy/EconomyUi.h"
#include "economy/FitText.h"
#include "economy/SuitThumbs.h"
#include "economy/TaoItem.h"
#include "economy/WearAll.h"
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
Button* CellButton(Node* bg, const std::string& name, const std::string& colour, Color lettering,
                   std::shared_ptr<Sprite> icon, const std::string& text) {
  Node* n = Box(bg, name, {1, 0}, kButtonPos, kButton);
  AddImage(n, ui::Pill(colour), art::kWhite, true);
  auto* button = n->AddComponent<Button>();
  Text* label = BoldText(Box(n, "Text", {0.5f, 0.5f}, {42, 4}, {232, 100}), text, 48, lettering);
  label->wrap = false;
  label->node()->AddComponent<FitText>();
  Node* iconNode = Box(n, "Icon", {0.5f, 0.5f}, {-118, 2}, {84, 84});
  AddImage(iconNode, std::move(icon), art::kWhite)->raycastTarget = false;
  return button;
}

void BuildSuitCell(Node& root, bool rate) {
  auto* rt = root.AddComponent<RectTransform>();
  rt->sizeDelta = kCell;
  auto* cell = root.AddComponent<TaoItem>();

  Node* bg = Fill(&root, "BG");
  AddImage(bg, ui_art::Or("UI/Panel/white", ui_art::Panel(art::kWhite, 40)), art::kWhite, true)
      ->raycastTarget = false;
  // Child 0 of the buy button's parent: the wear-all button, in view once the suit is bought.
  Button* wear =
      CellButton(bg, "WearAll", "mint", art::kInk, ui_art::Or("UI/Icon/dressup", art::Sparkle()), "Wear all");
  Node* check = Box(wear->node(), "Check", {0.5f, 0.5f}, {-118, 2}, {84, 84});
  AddImage(check, ui_art::Or("UI/Badge/check", art::Sparkle()), art::kWhite)->raycastTarget = false;
  check->SetActive(false);
  wear->node()->AddComponent<WearAll>();
  wear->node()->SetActive(false);
  // Child 1: the buy button; its child 1 is the currency icon (the star on the rate suit).
  Button* buy = rate ? CellButton(bg, "Button", "butter", art::kInk, art::Star(), "Comment")
                     : CellButton(bg, "Button", "pink", art::kWhite, art::CurrencyIcon(CoinType::Gold), "0");

  Node* banner = Box(&root, "Banner", {0, 1}, {28, -28}, {540, 270});
  Image* picture = AddImage(banner, nullptr, art::kWhite);
  picture->preserveAspect = true;
  picture->raycastTarget = false;
  Text* caption = BoldText(Box(&root, "Caption", {0, 0}, {28, 28}, {540, 118}), "", 40, art::kInk);
  caption->wrap = true;

  Node* single = SuitThumbGrid(&root, {1, 1}, {-28, -28}, {kButton.x, 250});
  (void)single;
  Node* surprise = Box(&root, "Surprise", {1, 1}, {-28, -28}, {kButton.x, 250});
  AddImage(surprise, ui_art::Or("UI/Panel/cream", ui_art::Panel(art::kCream, 28)), art::kWhite, true)
      ->raycastTarget = false;
  Node* mark = Box(surprise, "Mark", {0.5f, 0.5f}, {0, 40}, {110, 110});
  AddImage(mark, art::Sparkle(), art::kPink)->raycastTarget = false;
  BoldText(Box(surprise, "Text", {0.5f, 0.5f}, {0, -62}, {330, 70}), "Surprise set!", 44, art::kLilacDark);
  surprise->SetActive(false);

  Node* fresh = Box(&root, "New", {0, 1}, {8, -8}, {120, 56});
  Image* newImage = AddImage(fresh, ui_art::Or("UI/Badge/new", ui_art::Pill(art::kPink, 26)), art::kWhite);
  newImage->raycastTarget = false;
  newImage->enabled(false);
  Text* newText = Label(fresh, "NEW", 30, art::kWhite, true);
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
