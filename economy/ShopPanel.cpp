// The shop: suit shelves for outfits and rooms, and the coins tab with the diamond-to-coin offers.
#include <array>

#include "data/ConstNumber.h"
#include "economy/BuyGoldButton.h"
#include "economy/ConvertButton.h"
#include "economy/EconomyArt.h"
#include "economy/EconomyParts.h"
#include "economy/ShopButton.h"
#include "economy/ShopShelves.h"
#include "platform/io/i18n.h"
#include "platform/ui/translated.h"
#include "shell/screen/ReturnButton.h"
#include "shell/ui/Kit.h"
#include "shell/ui/PanelFader.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"

using namespace platform;
using namespace ui_kit;

namespace economy {
namespace {

// Diamonds charged and coins granted; bigger trades carry a bonus.
struct Offer {
  int diamonds;
  int coins;
  // Badge text, printed as it stands: nothing works it out from the two numbers, so change it
  // along with them. It must not be null, because OfferCard reads its first character.
  const char* bonus;
};
// Order matters: the position sets a card's place in the grid and the size of its coin heap. The
// bonuses are measured against the first offer's rate of 5 coins a diamond: 25 diamonds would give
// 125, and 140 is 12% more; 50 would give 250, and 300 is 20% more; 100 would give 500, and 650 is
// 30% more.
constexpr std::array<Offer, 4> kOffers{
    {{10, 50, ""}, {25, 140, "+12%"}, {50, 300, "+20%"}, {100, 650, "+30%"}}};

constexpr float kContentTop = 490;  // from the top of the screen
constexpr float kContentBottom = 60;
// The layout height the content areas are worked out from; the canvas itself is not asked for its
// height.
constexpr float kScreenHeight = 1920;
constexpr float kContentWidth = 1000;

// A shelf: its hint and the shop icon under it, and the grid of suit cells.
constexpr Vec2 kHintPos{0, -420};
constexpr Vec2 kHintSize{900, 160};
constexpr Vec2 kHintIconPos{0, 130};
constexpr Vec2 kHintIconSize{220, 220};
constexpr float kHintIconAlpha = 0.8f;
// The cell and its side padding fill the content width exactly: 960 + 2 * 20 = 1000. Change one
// and the others have to follow.
constexpr Vec2 kShelfCell{960, 440};
constexpr Vec2 kShelfSpacing{0, 28};
constexpr float kShelfPadX = 20;
constexpr float kShelfPadY = 12;

// An offer card: the coin heap, the amount, the buy pill and the bonus badge.
// Each coin of a heap: x, y and its size; the first ones go on the smallest heaps.
constexpr std::array<Vec3, 5> kCoinSpots{
    {{0, -10, 150}, {-70, -40, 110}, {70, -40, 110}, {-40, 40, 100}, {50, 40, 96}}};
constexpr Vec2 kHeapPos{0, 110};
constexpr Vec2 kHeapSize{300, 220};
constexpr Vec2 kCoinsPos{0, -45};
constexpr Vec2 kCoinsSize{420, 90};
constexpr Vec2 kCaptionPos{0, -100};
constexpr Vec2 kCaptionSize{420, 50};
constexpr Vec2 kConvertPos{0, -182};
constexpr Vec2 kConvertSize{340, 118};
constexpr Vec2 kGemPos{-70, 5};
constexpr Vec2 kGemSize{78, 78};
constexpr Vec2 kPricePos{40, 6};
constexpr Vec2 kPriceSize{180, 90};
constexpr Vec2 kBadgePos{-56, -56};
constexpr int kBadgeSize = 136;
constexpr int kBadgeRing = 6;
constexpr Vec2 kBadgeTextPos{0, 2};
// Sized to stay within the badge's ring: the box is about 118 from corner to corner, and a 136
// disc less 6 of ring on either side leaves 124.
constexpr Vec2 kBadgeTextSize{104, 56};
constexpr float kBadgeTilt = -14;  // degrees

// The video offer card at the top of the coins tab.
constexpr Vec2 kVideoPos{0, -20};
constexpr Vec2 kVideoSize{960, 210};
constexpr Vec2 kVideoIconPos{110, 0};
constexpr int kVideoIconSize = 150;
constexpr Vec2 kVideoTitlePos{210, 32};
constexpr Vec2 kVideoTitleSize{400, 70};
constexpr Vec2 kVideoLinePos{210, -40};
constexpr Vec2 kVideoLineSize{400, 60};
constexpr Vec2 kWatchPos{300, 0};
constexpr Vec2 kWatchSize{290, 118};

// The coins tab: its caption and the two-column grid of offers.
constexpr Vec2 kTradeCaptionPos{0, -272};
constexpr Vec2 kTradeCaptionSize{960, 70};
constexpr Vec2 kOffersPos{0, -310};
constexpr Vec2 kOffersSize{1000, 1070};
constexpr Vec2 kOfferCell{470, 510};
constexpr Vec2 kOfferSpacing{30, 20};
constexpr float kOfferPadX = 15;
constexpr int kOfferColumns = 2;

// The header sheet, the title, the close button and the tab row.
constexpr Vec2 kHeaderPos{0, -175};
// Centred 175 below the screen's top, the sheet runs from 125 above that edge to 475 below it. Its
// upper corners are therefore off the screen, and it ends 15 short of where the tabs' content
// starts.
constexpr Vec2 kHeaderSize{1040, 600};
constexpr float kHeaderAlpha = 0.6f;
constexpr Vec2 kTitlePos{0, -250};
constexpr Vec2 kTitleSize{600, 110};
constexpr Vec2 kClosePos{-120, -250};
constexpr Vec2 kTabsPos{0, -375};
constexpr Vec2 kTabsSize{1000, 120};
constexpr float kTabStep = 330;  // between the tabs' centres

// The strip shared by every tab's content, from kContentTop down to kContentBottom above the foot.
// The box is placed by its centre, so half the height is added: 1920 - 490 - 60 = 1370 high, with
// the centre 490 + 685 = 1175 below the top.
Node* ContentArea(Node* shop, const std::string& name) {
  const float height = kScreenHeight - kContentTop - kContentBottom;
  return CentredBox(shop, name, {0.5f, 1}, {0, -(kContentTop + height / 2)}, {kContentWidth, height});
}

// A scrolling shelf of suit cells; returns its content node, the hint in hint.
Node* Shelf(Node* area, const std::string& contentName, const std::string& hintText, Node** hint) {
  Node* label = CentredBox(area, "Hint", {0.5f, 1}, kHintPos, kHintSize);
  BoldText(label, hintText, style::text::kButton, style::kLilacDark)->wrap = true;
  Node* icon = CentredBox(label, "Icon", {0.5f, 1}, kHintIconPos, kHintIconSize);
  AddImage(icon, art::ShopIcon(), style::WithAlpha(style::kWhite, kHintIconAlpha))->raycastTarget = false;
  *hint = label;
  // Added after the hint, so suit cells are drawn over it.
  Node* view = Fill(area, "Viewport");
  // An invisible image that still takes touches, so a drag that begins in the gap between two
  // cells can scroll the shelf.
  AddImage(view, nullptr, style::kClear);
  view->AddComponent<RectMask2D>();
  Node* content = view->AddChild(contentName);
  auto* rt = content->AddComponent<RectTransform>();
  // Anchored to both sides of the viewport's top edge, so with a zero sizeDelta it is as wide as
  // the viewport. The pivot at the top makes it grow downwards as cells are added; its height is
  // left to the grid, which is not told to keep a fixed size as the offers' grid is.
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {0, 0};
  Grid(content, {.cell = kShelfCell,
                 .spacing = kShelfSpacing,
                 .pad = {.left = kShelfPadX, .right = kShelfPadX, .top = kShelfPadY, .bottom = kShelfPadY}});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = rt;
  return content;
}

// Builds one card without a position of its own, since the grid places it. The same Offer feeds
// both the printed numbers and the ConvertButton, so what the card shows is what the button is
// given.
void OfferCard(Node* grid, int index, const Offer& offer) {
  Node* card = grid->AddChild("Offer" + std::to_string(index));
  card->AddComponent<RectTransform>();
  AddImage(card, ui_art::Or("UI/Panel/white", ui_art::Panel(style::kWhite, style::radius::kCard)),
           style::kWhite, true);
  // A heap of coins: bigger trades, bigger heaps.
  Node* heap = Box(card, "Heap", {0.5f, 0.5f}, kHeapPos, kHeapSize);
  const auto& spots = kCoinSpots;
  // The highest spot used, not the number of coins: the loop also draws spot 0, so a card gets
  // index + 2 coins, from 2 on the first to 5 on the fourth.
  const int count = 1 + index;
  // Counts down so that the large middle coin, spot 0, is added last and lies in front of the
  // others.
  for (int i = count; i >= 0; --i) {
    // A fifth offer would ask for spot 5, which does not exist; it is skipped and the heap stays
    // at five coins.
    if (i >= int(spots.size())) continue;
    const Vec3 s = spots[std::size_t(i)];
    Node* coin = Box(heap, "Coin" + std::to_string(i), {0.5f, 0.5f}, {s.x, s.y}, {s.z, s.z});
    AddImage(coin, art::CurrencyIcon(CoinType::Gold), style::kWhite)->raycastTarget = false;
  }
  BoldText(Box(card, "Coins", {0.5f, 0.5f}, kCoinsPos, kCoinsSize), std::to_string(offer.coins),
           style::text::kDisplay, style::kButterDark);
  BoldText(Box(card, "Caption", {0.5f, 0.5f}, kCaptionPos, kCaptionSize), "coins", style::text::kLabel,
           style::kInk);
  // Given no label, because the diamond and the price added below take its place.
  Button* buy = PillButton(
      card, {.name = "ConvertButton", .tone = Tone::Sky, .pos = kConvertPos, .size = kConvertSize});
  Node* gem = Box(buy->node(), "Diamond", {0.5f, 0.5f}, kGemPos, kGemSize);
  AddImage(gem, art::CurrencyIcon(CoinType::Diamond), style::kWhite)->raycastTarget = false;
  BoldText(Box(buy->node(), "Text", {0.5f, 0.5f}, kPricePos, kPriceSize), std::to_string(offer.diamonds),
           style::text::kTitle, style::kWhite);
  auto* convert = buy->node()->AddComponent<ConvertButton>();
  convert->diamondNum = offer.diamonds;
  convert->coinNum = offer.coins;
  if (offer.bonus[0]) {
    // Tucked into the card's corner so it stays inside the safe margin; the text clears the ring.
    Node* badge = CentredBox(card, "Bonus", {1, 1}, kBadgePos, {kBadgeSize, kBadgeSize});
    AddImage(badge, ui_art::Disc(kBadgeSize, style::kPink, style::kWhite, kBadgeRing), style::kWhite)
        ->raycastTarget = false;
    BoldText(Box(badge, "Text", {0.5f, 0.5f}, kBadgeTextPos, kBadgeTextSize), offer.bonus,
             style::text::kSmall, style::kWhite)
        ->wrap = false;
    // Turns the whole badge, so the disc and its text lean together.
    badge->localEulerAngles({0, 0, kBadgeTilt});
  }
}

// Coins for watching a rewarded video.
void VideoOffer(Node* area) {
  Node* card = Box(area, "VideoOffer", {0.5f, 1}, kVideoPos, kVideoSize);
  AddImage(card, ui_art::Or("UI/Panel/white", ui_art::Panel(style::kWhite, style::radius::kCard)),
           style::kWhite, true);
  Node* icon = CentredBox(card, "Icon", {0, 0.5f}, kVideoIconPos, {kVideoIconSize, kVideoIconSize});
  AddImage(icon, ui_art::Or("UI/Icon/video_coin", ui_art::Disc(kVideoIconSize, style::kSky)), style::kWhite)
      ->raycastTarget = false;
  BoldText(Box(card, "Title", {0, 0.5f}, kVideoTitlePos, kVideoTitleSize), "Free coins", style::text::kTitle,
           style::kInk, TextAnchor::MiddleLeft);
  Text* line = AddText(Box(card, "Line", {0, 0.5f}, kVideoLinePos, kVideoLineSize), "", style::text::kBody,
                       style::kInk, TextAnchor::MiddleLeft);
  // The line is handed over as a function, so the translation and the award are looked up each
  // time it runs. With an award of 20 the English line reads "Watch a video: +20".
  ShowComposed(line, [] {
    return i18n::Fill(i18n::Tr("Watch a video: +{n}"), {{"n", std::to_string(ConstNumber::awardCoin)}});
  });
  Button* watch = PillButton(card, {.name = "BuyGoldButton",
                                    .label = N_("Watch"),
                                    .tone = Tone::Mint,
                                    .pos = kWatchPos,
                                    .size = kWatchSize});
  watch->node()->AddComponent<BuyGoldButton>()->currentBuyType = CurrentBuyType::ActiveVideo;
}

Node* CoinsTab(Node* area) {
  VideoOffer(area);
  BoldText(CentredBox(area, "Caption", {0.5f, 1}, kTradeCaptionPos, kTradeCaptionSize),
           "Trade diamonds for coins", style::text::kButton, style::kInk);
  Node* grid = Box(area, "Offers", {0.5f, 1}, kOffersPos, kOffersSize);
  // Two columns fill the width: 2 * 470 + 30 + 2 * 15 = 1000. Two rows take 2 * 510 + 20 = 1040 of
  // the 1070 height. This tab does not scroll, so a fifth offer would start a third row that runs
  // past the box.
  Grid(grid, {.cell = kOfferCell,
              .spacing = kOfferSpacing,
              .pad = {.left = kOfferPadX, .right = kOfferPadX},
              .count = kOfferColumns,
              .fitContent = false});
  for (std::size_t i = 0; i < kOffers.size(); ++i) OfferCard(grid, int(i), kOffers[i]);
  return grid;
}

// Joins a toggle to the content it shows. ShopButton looks for the Toggle on its own node, so it
// has to be added to the pill tab's node and not to the row.
ShopButton* Tab(Node* row, ToggleGroup* group, const std::string& name, const std::string& text, float x,
                Node* content, const std::string& log) {
  Node* tab = PillTab(row, group, {.name = name, .label = text, .x = x})->node();
  // Every tab's content starts hidden; ShopButton shows it once its tab is switched on.
  content->SetActive(false);
  auto* shopTab = tab->AddComponent<ShopButton>();
  shopTab->SelectButtons = {content};
  shopTab->Log = log;
  return shopTab;
}

}  // namespace

// Builds the shop and returns the parts other panels need. The not-enough panel takes the tween
// and the coins tab from it, so the shop has to be built before the purchase panels.
ShopParts BuildShop(Node* canvas) {
  ShopParts shop;
  shop.root = Fill(canvas, "Store");
  shop.tween = FadeTween(shop.root, &shop.fader);
  // Goes in first so that everything else is drawn over it.
  AddImage(Fill(shop.root, "Backdrop"), nullptr, style::kCream);
  // A lilac sheet behind the counters, the title and the tabs, its rounded lower corners in view.
  Node* header = CentredBox(shop.root, "Header", {0.5f, 1}, kHeaderPos, kHeaderSize);
  AddImage(header, ui_art::Panel(style::kLilac, style::radius::kCard),
           style::WithAlpha(style::kWhite, kHeaderAlpha), true)
      ->raycastTarget = false;
  BoldText(CentredBox(shop.root, "Title", {0.5f, 1}, kTitlePos, kTitleSize), "Shop", style::text::kDisplay,
           style::kInk);

  Node* close = IconButton(shop.root, {.name = "StoreBack",
                                       .art = "close",
                                       .glyph = ui_art::Glyph::Close,
                                       .pos = kClosePos,
                                       .anchor = {1, 1},
                                       .size = style::kToolBox,
                                       .centred = true})
                    ->node();
  close->tag("StoreBack");
  CloseAction(close, shop.tween);

  // All three areas lie in the same place, which works because the tabs show one at a time.
  Node* suits = ContentArea(shop.root, "SuitContent");
  Node* roomSuits = ContentArea(shop.root, "RoomSuitContent");
  Node* coins = ContentArea(shop.root, "GoldContent");
  auto* shelves = shop.root->AddComponent<ShopShelves>();
  // Shelf overwrites this on each call, so the first shelf's hint must be stored before the second
  // shelf is built.
  Node* hint = nullptr;
  shelves->suitContent = Shelf(suits, "TaoTransform", N_("New outfit sets\nare on their way!"), &hint);
  shelves->suitHint = hint;
  shelves->roomSuitContent = Shelf(roomSuits, "RoomTaoTransform", N_("New room sets\nare on their way!"), &hint);
  shelves->roomSuitHint = hint;
  CoinsTab(coins);

  Node* row = CentredBox(shop.root, "Tabs", {0.5f, 1}, kTabsPos, kTabsSize);
  // Allows one tab on at a time: switching one on turns the previous one off, and that is what
  // hides the previous content.
  auto* group = row->AddComponent<ToggleGroup>();
  // The name "Shop" is more than a label: ShopButton::Start compares against it to pick the tab
  // the shop opens on. Rename it here and there together, or no tab is picked.
  Tab(row, group, "Shop", N_("Outfits"), -kTabStep, suits, "Shop_Tab_Outfits");
  Tab(row, group, "RoomShop", N_("Rooms"), 0, roomSuits, "Shop_Tab_Rooms");
  // The one tab kept for the caller: the purchase dialog holds it as OpenGold, to bring up the
  // coins when a balance is short.
  shop.goldTab = Tab(row, group, "Gold", N_("Coins"), kTabStep, coins, "Shop_Tab_Coins");
  return shop;
}

}  // namespace economy
