// The purchase dialog with its success and not-enough panels.
#include "economy/EconomyUi.h"
#include "economy/BuySuit.h"
#include "economy/EconomyArt.h"
#include "economy/EconomyParts.h"
#include "economy/FitText.h"
#include "economy/GoToStore.h"
#include "economy/PayController.h"
#include "economy/ShopButton.h"
#include "economy/SuitThumbs.h"
#include "platform/io/i18n.h"
#include "shell/pieces/mRotate.h"
#include "shell/screen/ReturnButton.h"
#include "shell/ui/Kit.h"
#include "shell/ui/PanelFader.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"

using namespace platform;
using namespace ui_kit;

namespace economy {
namespace {

constexpr Vec2 kCardSize{780, 900};
// The pair of buttons along a card's foot: decline on the left, go ahead on the right.
constexpr Vec2 kPairButton{330, 128};
constexpr Vec2 kLeftButton{-185, -350}, kRightButton{185, -350};

constexpr Vec2 kRibbon{560, 120};
// The tones of the cards' ribbons.
constexpr Tone kRibbonTones[] = {Tone::Pink, Tone::Mint, Tone::Butter};
// The ribbon's overhang below the card's top edge, and its text inside it.
constexpr float kRibbonDrop = 10;
constexpr Vec2 kRibbonTextPos{0, 4};
constexpr Vec2 kRibbonTextInset{40, 20};

// The sparkles' tints in turn, and how fast they and the shines turn (degrees a second).
constexpr Color kSparkleTints[] = {style::kButterDark, style::kPink, style::kSky, style::kLilac};
constexpr float kSparkleSpeed = 25;
constexpr float kDialogShineSpeed = 12;
constexpr float kSuccessShineSpeed = 30;

// The offer: its framed picture, the price plate and the "Try on" button beside it.
constexpr Vec2 kFramePos{0, 110};
constexpr Vec2 kFrameSize{460, 460};
constexpr float kDialogShineSize = 440;
constexpr float kDialogShineAlpha = 0.55f;
constexpr Vec2 kGivesPos{0, 22};
constexpr Vec2 kGivesSize{440, 76};
constexpr Vec2 kPricePos{0, -200};
constexpr Vec2 kPriceSize{400, 116};
constexpr Vec2 kPriceIconPos{-118, 2};
constexpr float kPriceIconSize = 92;
constexpr Vec2 kPriceTextPos{46, 4};
constexpr Vec2 kPriceTextSize{240, 100};
constexpr Vec2 kTryOnPos{205, kPricePos.y};
constexpr Vec2 kTryOnSize{290, 116};

// A bought suit: its banner over a turning shine, and the strip of what it holds.
constexpr Vec2 kSuitShinePos{0, 150};
constexpr float kSuitShineSize = 620;
constexpr float kSuitShineAlpha = 0.8f;
constexpr Vec2 kSuitBannerPos{0, 150};
constexpr float kSuitBannerSize = 560;
constexpr Vec2 kSuitBannerRect{560, 280};
constexpr Vec2 kStripPos{0, -60};
constexpr Vec2 kStripSize{680, 136};
constexpr Vec2 kThumbsSize{656, 112};

// The success card: its shine and picture, the message and the one button.
constexpr Vec2 kSuccessCard{760, 860};
constexpr Vec2 kSuccessPicturePos{0, 90};
constexpr float kSuccessShineSize = 640;
constexpr float kSuccessShineAlpha = 0.9f;
constexpr Vec2 kSuccessMessagePos{0, -200};
constexpr Vec2 kSuccessMessageSize{660, 90};
constexpr Vec2 kOkPos{0, -325};
constexpr Vec2 kOkSize{380, 128};

// The not-enough card: a coin and a diamond leaning apart over the message.
constexpr Vec2 kCoinsPos{-90, 170};
constexpr Vec2 kGemsPos{90, 170};
constexpr Vec2 kCurrencySize{190, 190};
constexpr float kCurrencyTilt = 12;  // degrees
constexpr Vec2 kFailMessagePos{0, -90};
constexpr Vec2 kFailMessageSize{660, 170};

// A ribbon title across the top of a card.
Node* Ribbon(Node* card, const std::string& text, Tone tone, float cardHeight) {
  Node* ribbon = Box(card, "Ribbon", {0.5f, 0.5f}, {0, cardHeight / 2 - kRibbonDrop}, kRibbon);
  AddImage(ribbon, art::Banner(int(kRibbon.x), int(kRibbon.y), Face(tone)), style::kWhite)->raycastTarget =
      false;
  BoldText(Box(ribbon, "Text", {0.5f, 0.5f}, kRibbonTextPos,
               {kRibbon.x - kRibbonTextInset.x, kRibbon.y - kRibbonTextInset.y}),
           text, style::text::kTitle, Lettering(tone));
  return ribbon;
}

Image* Picture(Node* parent, const std::string& name, Vec2 pos, float size) {
  Image* image = AddImage(Box(parent, name, {0.5f, 0.5f}, pos, {size, size}), nullptr, style::kWhite);
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

void Sparkles(Node* parent, std::initializer_list<Vec3> spots) {
  int i = 0;
  for (Vec3 s : spots) {
    Node* n = Box(parent, "Sparkle" + std::to_string(i), {0.5f, 0.5f}, {s.x, s.y}, {s.z, s.z});
    AddImage(n, art::Sparkle(), kSparkleTints[i++ % 4])->raycastTarget = false;
    n->AddComponent<mRotate>()->speed = kSparkleSpeed;
  }
}

// The offer: the picture in a frame, the price with its currency icon, decline and buy.
PayController* Dialog(Node* canvas) {
  Panel p = Modal(canvas, {.name = "PayPanel", .cardSize = kCardSize});
  Ribbon(p.card, N_("Get it now!"), Tone::Pink, kCardSize.y);
  Node* frame = Box(p.card, "Frame", {0.5f, 0.5f}, kFramePos, kFrameSize);
  AddImage(frame, ui_art::Or("UI/Panel/cream", ui_art::Panel(style::kCream, style::radius::kCard)),
           style::kWhite, true)
      ->raycastTarget = false;
  Image* shine = Picture(frame, "Shine", {0, 0}, kDialogShineSize);
  shine->sprite = art::Shine();
  shine->color = style::WithAlpha(style::kLilac, kDialogShineAlpha);
  shine->node()->AddComponent<mRotate>()->speed = kDialogShineSpeed;
  Image* show = Picture(frame, "ShowImage", {0, 0}, PayController::kShowFrame);
  // What the offer gives, when its picture alone does not say it.
  Text* gives =
      BoldText(Box(frame, "Gives", {0.5f, 0}, kGivesPos, kGivesSize), "", style::text::kTitle, style::kInk);
  gives->node()->AddComponent<FitText>();
  gives->node()->SetActive(false);

  Node* pill = Box(p.card, "Price", {0.5f, 0.5f}, kPricePos, kPriceSize);
  AddImage(pill, ui_art::Or("UI/Panel/cream", ui_art::Panel(style::kCream, style::radius::kCard)),
           style::kWhite, true)
      ->raycastTarget = false;
  Image* icon = Picture(pill, "CoinImage", kPriceIconPos, kPriceIconSize);
  Text* price = BoldText(Box(pill, "PriceText", {0.5f, 0.5f}, kPriceTextPos, kPriceTextSize), "0",
                         style::text::kHeadline, style::kInk);
  price->wrap = false;
  price->node()->AddComponent<FitText>();

  Button* no = PillButton(
      p.card,
      {.name = "NoBuyButton", .label = N_("Later"), .tone = Tone::Grey, .pos = kLeftButton, .size = kPairButton});
  CloseAction(no->node(), p.tween);
  Button* buy =
      PillButton(p.card, {.name = "BuyButton", .label = N_("Buy"), .pos = kRightButton, .size = kPairButton});
  // Beside the price, for what can be worn before it is bought.
  Button* tryOn = PillButton(p.card, {.name = "TryOn",
                                      .label = N_("Try on"),
                                      .tone = Tone::Sky,
                                      .pos = kTryOnPos,
                                      .size = kTryOnSize,
                                      .textSize = style::text::kLabel});
  tryOn->node()->SetActive(false);

  auto* pay = p.root->AddComponent<PayController>();
  pay->showImage = show;
  pay->coinImage = icon;
  pay->PriceText = price;
  pay->givesText = gives;
  pay->NoBuyButton = no;
  pay->BuyButton = buy;
  pay->TryOnButton = tryOn;
  pay->tryOnLabel = tryOn->node()->Find("Text")->GetComponent<Text>();
  pay->pricePlate = pill->GetComponent<RectTransform>();
  return pay;
}

// A bought suit instead of the plain picture: its banner and a row of what it holds.
void SuitPreview(Node* card, Node* plain) {
  Node* root = Fill(card, "SuitPreview");
  auto* preview = root->AddComponent<BuySuit>();
  Node* panel = Fill(root, "GameObject");
  Image* shine = Picture(panel, "Shine", kSuitShinePos, kSuitShineSize);
  shine->sprite = art::Shine();
  shine->color = style::WithAlpha(style::kButter, kSuitShineAlpha);
  shine->node()->AddComponent<mRotate>()->speed = kSuccessShineSpeed;
  Sparkles(panel, {{-290, 300, 60}, {300, 260, 50}});
  Image* banner = Picture(panel, "Image", kSuitBannerPos, kSuitBannerSize);
  banner->node()->GetComponent<RectTransform>()->sizeDelta = kSuitBannerRect;
  Node* strip = Box(panel, "Strip", {0.5f, 0.5f}, kStripPos, kStripSize);
  AddImage(strip, ui_art::Or("UI/Panel/cream", ui_art::Panel(style::kCream, style::radius::kCard)),
           style::kWhite, true)
      ->raycastTarget = false;
  Node* single = SuitThumbGrid(panel, {0.5f, 0.5f}, kStripPos, kThumbsSize);
  preview->panel = panel;
  preview->suitItem = banner;
  preview->single = single;
  preview->plainPicture = plain;
  // Hidden until a suit is offered.
  panel->SetActive(false);
}

void Success(Node* canvas, PayController* pay) {
  Panel p = Modal(canvas, {.name = "PaySucceed", .cardSize = kSuccessCard});
  // Worded for anything bought here: an item, a slot, a suit or a heap of coins.
  Ribbon(p.card, N_("Hooray!"), Tone::Mint, kSuccessCard.y);
  Node* plain = Fill(p.card, "Plain");
  Image* shine = Picture(plain, "Shine", kSuccessPicturePos, kSuccessShineSize);
  shine->sprite = art::Shine();
  shine->color = style::WithAlpha(style::kButter, kSuccessShineAlpha);
  shine->node()->AddComponent<mRotate>()->speed = kSuccessShineSpeed;
  Image* picture = Picture(plain, "AutoSprite", kSuccessPicturePos, PayController::kSuccessFrame);
  SuitPreview(p.card, plain);
  Sparkles(plain, {{-250, 260, 70}, {240, 200, 54}, {-210, -60, 44}, {260, -40, 64}});
  Text* message = BoldText(Box(p.card, "Message", {0.5f, 0.5f}, kSuccessMessagePos, kSuccessMessageSize),
                           PayController::kYoursNow, style::text::kTitle, style::kInk);
  message->node()->AddComponent<FitText>();
  Button* ok = PillButton(
      p.card, {.name = "OK", .label = N_("Great!"), .tone = Tone::Mint, .pos = kOkPos, .size = kOkSize});
  CloseAction(ok->node(), p.tween);

  pay->payAnimSuced = p.tween;
  pay->paySucedauto = ok;
  pay->autoSprite = picture;
  pay->successText = message;
}

void NotEnough(Node* canvas, PayController* pay, const ShopParts& shop) {
  // The offer stays open beneath: this card covers it exactly, and its dim is lighter so the two
  // together do not black the screen out.
  Panel p = Modal(canvas, {.name = "BuyFail", .cardSize = kCardSize, .dim = style::kDimOver});
  Ribbon(p.card, N_("Oops!"), Tone::Butter, kCardSize.y);
  Node* coins = Box(p.card, "Coins", {0.5f, 0.5f}, kCoinsPos, kCurrencySize);
  AddImage(coins, art::CurrencyIcon(CoinType::Gold), style::kWhite)->raycastTarget = false;
  coins->localEulerAngles({0, 0, kCurrencyTilt});
  Node* gems = Box(p.card, "Diamonds", {0.5f, 0.5f}, kGemsPos, kCurrencySize);
  AddImage(gems, art::CurrencyIcon(CoinType::Diamond), style::kWhite)->raycastTarget = false;
  gems->localEulerAngles({0, 0, -kCurrencyTilt});
  Text* message = BoldText(Box(p.card, "Message", {0.5f, 0.5f}, kFailMessagePos, kFailMessageSize),
                           "Not quite enough yet!\nGet more in the shop.", style::text::kButton, style::kInk);
  message->wrap = true;
  Button* close = PillButton(
      p.card,
      {.name = "Close", .label = N_("Close"), .tone = Tone::Grey, .pos = kLeftButton, .size = kPairButton});
  ReturnButton* closeBack = CloseAction(close->node(), p.tween);
  Button* toShop =
      PillButton(p.card, {.name = "ToShop", .label = N_("Shop"), .pos = kRightButton, .size = kPairButton});
  auto* goToStore = toShop->node()->AddComponent<GoToStore>();
  goToStore->storeAnim = shop.tween;
  goToStore->panelBack = closeBack;

  pay->BuyFail = p.tween;
  pay->OpenGold = shop.goldTab;
}

}  // namespace

// The dialog comes first because it creates the controller the other two fill in, and because the
// not-enough card has to lie over it. The shop must already be built, since its tween and coins
// tab are wired in here.
PayController* BuildPayPanels(Node* canvas, const ShopParts& shop) {
  PayController* pay = Dialog(canvas);
  Success(canvas, pay);
  NotEnough(canvas, pay, shop);
  return pay;
}

std::vector<std::function<std::shared_ptr<Sprite>()>> ArtToDrawAhead() {
  std::vector<std::function<std::shared_ptr<Sprite>()>> jobs{[] { return art::Shine(); }, [] { return art::Star(); }};
  for (Tone tone : kRibbonTones)
    jobs.push_back([tone] { return art::Banner(int(kRibbon.x), int(kRibbon.y), Face(tone)); });
  return jobs;
}

}  // namespace economy
