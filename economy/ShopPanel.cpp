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
  const char* bonus;
};
constexpr std::array<Offer, 4> kOffers{
    {{10, 50, ""}, {25, 140, "+12%"}, {50, 300, "+20%"}, {100, 650, "+30%"}}};

constexpr float kContentTop = 490;  // from the top of the screen
constexpr float kContentBottom = 60;

Node* ContentArea(Node* shop, const std::string& name) {
  const float height = 1920 - kContentTop - kContentBottom;
  return CentredBox(shop, name, {0.5f, 1}, {0, -(kContentTop + height / 2)}, {1000, height});
}

// A scrolling shelf of suit cells; returns its content node, the hint in hint.
Node* Shelf(Node* area, const std::string& contentName, const std::string& hintText, Node** hint) {
  Node* label = CentredBox(area, "Hint", {0.5f, 1}, {0, -420}, {900, 160});
  BoldText(label, hintText, style::text::kButton, style::kLilacDark)->wrap = true;
  Node* icon = CentredBox(label, "Icon", {0.5f, 1}, {0, 130}, {220, 220});
  AddImage(icon, art::ShopIcon(), style::WithAlpha(style::kWhite, 0.8f))->raycastTarget = false;
  *hint = label;
  Node* view = Fill(area, "Viewport");
  AddImage(view, nullptr, style::kClear);
  view->AddComponent<RectMask2D>();
  Node* content = view->AddChild(contentName);
  auto* rt = content->AddComponent<RectTransform>();
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {0, 0};
  Grid(content,
       {.cell = {960, 440}, .spacing = {0, 28}, .pad = {.left = 20, .right = 20, .top = 12, .bottom = 12}});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = rt;
  return content;
}

void OfferCard(Node* grid, int index, const Offer& offer) {
  Node* card = grid->AddChild("Offer" + std::to_string(index));
  card->AddComponent<RectTransform>();
  AddImage(card, ui_art::Or("UI/Panel/white", ui_art::Panel(style::kWhite, style::radius::kCard)),
           style::kWhite, true);
  // A heap of coins: bigger trades, bigger heaps.
  Node* heap = Box(card, "Heap", {0.5f, 0.5f}, {0, 110}, {300, 220});
  const std::array<Vec3, 5> spots{
      {{0, -10, 150}, {-70, -40, 110}, {70, -40, 110}, {-40, 40, 100}, {50, 40, 96}}};
  const int count = 1 + index;
  for (int i = count; i >= 0; --i) {
    if (i >= int(spots.size())) continue;
    const Vec3 s = spots[std::size_t(i)];
    Node* coin = Box(heap, "Coin" + std::to_string(i), {0.5f, 0.5f}, {s.x, s.y}, {s.z, s.z});
    AddImage(coin, art::CurrencyIcon(CoinType::Gold), style::kWhite)->raycastTarget = false;
  }
  BoldText(Box(card, "Coins", {0.5f, 0.5f}, {0, -45}, {420, 90}), std::to_string(offer.coins),
           style::text::kDisplay, style::kButterDark);
  BoldText(Box(card, "Caption", {0.5f, 0.5f}, {0, -100}, {420, 50}), "coins", style::text::kLabel,
           style::kInk);
  Button* buy =
      PillButton(card, {.name = "ConvertButton", .tone = Tone::Sky, .pos = {0, -182}, .size = {340, 118}});
  Node* gem = Box(buy->node(), "Diamond", {0.5f, 0.5f}, {-70, 5}, {78, 78});
  AddImage(gem, art::CurrencyIcon(CoinType::Diamond), style::kWhite)->raycastTarget = false;
  BoldText(Box(buy->node(), "Text", {0.5f, 0.5f}, {40, 6}, {180, 90}), std::to_string(offer.diamonds),
           style::text::kTitle, style::kWhite);
  auto* convert = buy->node()->AddComponent<ConvertButton>();
  convert->diamondNum = offer.diamonds;
  convert->coinNum = offer.coins;
  if (offer.bonus[0]) {
    // Tucked into the card's corner so it stays inside the safe margin; the text clears the ring.
    Node* badge = CentredBox(card, "Bonus", {1, 1}, {-56, -56}, {136, 136});
    AddImage(badge, ui_art::Disc(136, style::kPink, style::kWhite, 6), style::kWhite)->raycastTarget = false;
    BoldText(Box(badge, "Text", {0.5f, 0.5f}, {0, 2}, {104, 56}), offer.bonus, style::text::kSmall,
             style::kWhite)
        ->wrap = false;
    badge->localEulerAngles({0, 0, -14});
  }
}

// Coins for watching a rewarded video.
void VideoOffer(Node* area) {
  Node* card = Box(area, "VideoOffer", {0.5f, 1}, {0, -20}, {960, 210});
  AddImage(card, ui_art::Or("UI/Panel/white", ui_art::Panel(style::kWhite, style::radius::kCard)),
           style::kWhite, true);
  Node* icon = CentredBox(card, "Icon", {0, 0.5f}, {110, 0}, {150, 150});
  AddImage(icon, ui_art::Or("UI/Icon/video_coin", ui_art::Disc(150, style::kSky)), style::kWhite)
      ->raycastTarget = false;
  BoldText(Box(card, "Title", {0, 0.5f}, {210, 32}, {400, 70}), "Free coins", style::text::kTitle,
           style::kInk, TextAnchor::MiddleLeft);
  Text* line = AddText(Box(card, "Line", {0, 0.5f}, {210, -40}, {400, 60}), "", style::text::kBody, style::kInk,
                       TextAnchor::MiddleLeft);
  ShowComposed(line, [] {
    return i18n::Fill(i18n::Tr("Watch a video: +{n}"), {{"n", std::to_string(ConstNumber::awardCoin)}});
  });
  Button* watch = PillButton(
      card,
      {.name = "BuyGoldButton", .label = N_("Watch"), .tone = Tone::Mint, .pos = {300, 0}, .size = {290, 118}});
  watch->node()->AddComponent<BuyGoldButton>()->currentBuyType = CurrentBuyType::ActiveVideo;
}

Node* CoinsTab(Node* area) {
  VideoOffer(area);
  BoldText(CentredBox(area, "Caption", {0.5f, 1}, {0, -272}, {960, 70}), "Trade diamonds for coins",
           style::text::kButton, style::kInk);
  Node* grid = Box(area, "Offers", {0.5f, 1}, {0, -310}, {1000, 1070});
  Grid(grid, {.cell = {470, 510},
              .spacing = {30, 20},
              .pad = {.left = 15, .right = 15},
              .count = 2,
              .fitContent = false});
  for (std::size_t i = 0; i < kOffers.size(); ++i) OfferCard(grid, int(i), kOffers[i]);
  return grid;
}

ShopButton* Tab(Node* row, ToggleGroup* group, const std::string& name, const std::string& text, float x,
                Node* content, const std::string& log) {
  Node* tab = PillTab(row, group, {.name = name, .label = text, .x = x})->node();
  content->SetActive(false);
  auto* shopTab = tab->AddComponent<ShopButton>();
  shopTab->SelectButtons = {content};
  shopTab->Log = log;
  return shopTab;
}

}  // namespace

ShopParts BuildShop(Node* canvas) {
  ShopParts shop;
  shop.root = Fill(canvas, "Store");
  shop.tween = FadeTween(shop.root, &shop.fader);
  AddImage(Fill(shop.root, "Backdrop"), nullptr, style::kCream);
  // A lilac sheet behind the counters, the title and the tabs, its rounded lower corners in view.
  Node* header = CentredBox(shop.root, "Header", {0.5f, 1}, {0, -175}, {1040, 600});
  AddImage(header, ui_art::Panel(style::kLilac, style::radius::kCard), style::WithAlpha(style::kWhite, 0.6f),
           true)
      ->raycastTarget = false;
  BoldText(CentredBox(shop.root, "Title", {0.5f, 1}, {0, -250}, {600, 110}), "Shop", style::text::kDisplay,
           style::kInk);

  Node* close = IconButton(shop.root, {.name = "StoreBack",
                                       .art = "close",
                                       .glyph = ui_art::Glyph::Close,
                                       .pos = {-120, -250},
                                       .anchor = {1, 1},
                                       .size = {132, 140},
                                       .centred = true})
                    ->node();
  close->tag("StoreBack");
  CloseAction(close, shop.tween);

  Node* suits = ContentArea(shop.root, "SuitContent");
  Node* roomSuits = ContentArea(shop.root, "RoomSuitContent");
  Node* coins = ContentArea(shop.root, "GoldContent");
  auto* shelves = shop.root->AddComponent<ShopShelves>();
  Node* hint = nullptr;
  shelves->suitContent = Shelf(suits, "TaoTransform", N_("New outfit sets\nare on their way!"), &hint);
  shelves->suitHint = hint;
  shelves->roomSuitContent = Shelf(roomSuits, "RoomTaoTransform", N_("New room sets\nare on their way!"), &hint);
  shelves->roomSuitHint = hint;
  CoinsTab(coins);

  Node* row = CentredBox(shop.root, "Tabs", {0.5f, 1}, {0, -375}, {1000, 120});
  auto* group = row->AddComponent<ToggleGroup>();
  Tab(row, group, "Shop", N_("Outfits"), -330, suits, "Shop_Tab_Outfits");
  Tab(row, group, "RoomShop", N_("Rooms"), 0, roomSuits, "Shop_Tab_Rooms");
  shop.goldTab = Tab(row, group, "Gold", N_("Coins"), 330, coins, "Shop_Tab_Coins");
  return shop;
}

}  // namespace economy
