// Suits in the shop: buying them in either currency, the rate suit's reward for time away, wear-all,
// the members in the grids, and what a restart and a damaged catalogue leave of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/JsonText.h"
#include "data/Purchase.h"
#include "dressup/BodyItem.h"
#include "economy/BuySuit.h"
#include "economy/TaoItem.h"
#include "economy/WearAll.h"
#include "platform/host/android.h"
#include "platform/core/app.h"
#include "platform/io/log.h"
#include "economy/ConvertButton.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "room/RoomSmallItem.h"
#include "room/RoomSwitch.h"
#include "shell/screen/PlayerManager.h"
#include "shell/screen/SmallTools.h"
#include "tests/economy/economy_fixture.h"
#include "tests/support/param_names.h"

namespace lumoria_test {
namespace {

using platform::Image;
using platform::Node;

class Suits : public EconomyScreen {
 protected:
  static constexpr const char* kShelf = "Canvas/Store/SuitContent/Viewport/TaoTransform/Suit";
  static constexpr const char* kRoomShelf = "Canvas/Store/RoomSuitContent/Viewport/RoomTaoTransform/Suit";

  static std::string SuitPath(int id, bool room = false) {
    return (room ? kRoomShelf : kShelf) + std::to_string(id);
  }
  TaoItem* Suit(int id, bool room = false) { return At(SuitPath(id, room))->GetComponent<TaoItem>(); }
  void OpenShop() { TapAndSettle("Canvas/CurrencyBar/ShopButton"); }
  void BuySuit(int id, bool room = false) {
    TapAndSettle(SuitPath(id, room) + "/BG/Button");
    ConfirmOffer();
  }
  static int OwnedCount(int packageId) {
    auto& owned = Store().AlreadyTao();
    return static_cast<int>(std::count_if(owned.begin(), owned.end(),
                                          [&](const auto& s) { return s && s->packageId == packageId; }));
  }
  std::string TaoSave() { return Slurp(dataDir + "/BodyJsonSave/TaoSave.json"); }
  static std::vector<int> Members(TaoItem* suit) { return *suit->myTaoJsonObject->group->itemId; }
  // The dress-up ids worn on the character now.
  std::vector<int> Worn() {
    std::vector<int> ids;
    Node* player = PlayerManager::Instance->PlayerTransform.get();
    for (int i = 0; i < player->childCount(); ++i)
      if (auto* item = player->GetChild(i)->GetComponent<BodyItem>(); item && item->myJsonObject)
        ids.push_back(item->myJsonObject->dressupID);
    return ids;
  }
  // Back from the store page after seconds away: the window loses its focus and gets it back.
  void AwayFor(double seconds) {
    Script("focus lost\n");
    platform::Engine::Get().AdvanceClock(seconds);
    Script("focus gained\nframes 1\n");
    Wait(0.4);
  }
  // A double tap on Comment. The rate suit sits low on the shelf; its button is pressed the way a
  // tap would.
  void TapComment() {
    Suit(13)->button->onClick.Invoke();
    Suit(13)->button->onClick.Invoke();
    Script("frames 5\n");
    Suit(13)->button->onClick.Invoke();
    Script("frames 1\n");
  }
};

// A diamond suit carries the diamond icon and costs diamonds; a coin suit keeps the coin icon.
struct CurrencyCase {
  int suit;
  bool diamonds;
  int price;
};
class SuitCurrency : public Suits, public ::testing::WithParamInterface<CurrencyCase> {};

TEST_P(SuitCurrency, ShowsItsIconAndChargesItsCurrency) {
  const CurrencyCase c = GetParam();
  Store().Coin(1000);
  Store().Diamond(100);
  OpenShop();
  TaoItem* suit = Suit(c.suit);
  PayController* pay = PayController::_instance;
  Image* icon = suit->button->node()->GetChild(1)->GetComponent<Image>();
  EXPECT_EQ(icon->sprite, c.diamonds ? suit->diamondicon : pay->coinSprite);
  EXPECT_EQ(suit->text->text(), std::to_string(c.price));

  TapAndSettle(SuitPath(c.suit) + "/BG/Button");
  EXPECT_TRUE(Open("PayPanel"));
  EXPECT_EQ(pay->PriceText->text(), std::to_string(c.price));
  EXPECT_EQ(pay->coinImage->sprite, c.diamonds ? pay->diamondSprite : pay->coinSprite);
  EXPECT_EQ(pay->showImage->sprite->name(), std::to_string(c.suit) + "img");
  ConfirmOffer();
  EXPECT_EQ(Store().Coin(), c.diamonds ? 1000 : 1000 - c.price);
  EXPECT_EQ(Store().Diamond(), c.diamonds ? 100 - c.price : 100);
  EXPECT_EQ(OwnedCount(c.suit), 1);
  // The success panel previews the suit with what it holds; the shop is still open under it.
  EXPECT_TRUE(Open("PaySucceed"));
  EXPECT_TRUE(BuySuit::_instance->shown());
  EXPECT_EQ(BuySuit::_instance->suitItem->sprite->name(), std::to_string(c.suit) + "img");
  EXPECT_TRUE(Open("Store"));
  EXPECT_EQ(StackSize(), 2u) << "the shop and one entry for the success panel";
  BackAndSettle();
  EXPECT_TRUE(Closed("PaySucceed"));
  EXPECT_TRUE(Open("Store"));
  EXPECT_FALSE(suit->button->node()->activeSelf());
  EXPECT_TRUE(At(SuitPath(c.suit) + "/BG/WearAll")->activeSelf());

  // A dress-up item's offer hides the suit preview again.
  BackAndSettle();
  OpenTops();
  OfferCell(805);
  ConfirmOffer();
  EXPECT_FALSE(BuySuit::_instance->shown());
}

const char* const kCurrencyNames[] = {"CoinSuit", "DiamondSuit"};
INSTANTIATE_TEST_SUITE_P(Both, SuitCurrency,
                         ::testing::Values(CurrencyCase{1, false, 300}, CurrencyCase{2, true, 40}),
                         testing_support::CaseNames(kCurrencyNames));

TEST_F(Suits, RepeatedBuyTapsChargeOnceAndAddTheMembersOnce) {
  const std::pair<int, int> cases[] = {{0, 1}, {1, 3}, {5, 5}, {12, 2}};  // frames apart, suit
  for (auto [apart, suitId] : cases) {
    SCOPED_TRACE("taps " + std::to_string(apart) + " frames apart");
    while (StackSize() > 0) BackAndSettle();
    Store().Coin(1000);
    Store().Diamond(100);
    OpenShop();
    TaoItem* suit = Suit(suitId);
    const bool diamonds = suit->myTaoJsonObject->isDiamond;
    auto balance = [&] { return diamonds ? Store().Diamond() : Store().Coin(); };
    const int price = suit->myTaoJsonObject->price;
    // Low on the shelf for this small screen: its buy button is pressed the way a tap would.
    suit->button->onClick.Invoke();
    Wait(0.4);
    ASSERT_TRUE(Open("PayPanel"));
    Script("tap Canvas/PayPanel/Card/BuyButton\nframes " + std::to_string(apart) +
           "\ntap Canvas/PayPanel/Card/BuyButton\nframes 1\n");
    Wait(0.4);
    EXPECT_EQ(balance(), (diamonds ? 100 : 1000) - price);
    EXPECT_EQ(OwnedCount(suitId), 1);
    // Offering an owned suit again offers nothing.
    const std::size_t stack = StackSize();
    suit->OfferAction();
    Wait(0.4);
    EXPECT_EQ(StackSize(), stack);
    EXPECT_EQ(balance(), (diamonds ? 100 : 1000) - price);
    // Each member has one cell, open, near the front of its grid.
    for (int id : Members(suit)) {
      auto record = Store().BodyJson()[id];
      Node* grid = Store().GridEquipToTransform[record->BigEquipTypeID].get();
      if (!grid) continue;
      int cells = 0;
      for (int i = 0; i < grid->childCount(); ++i)
        cells += grid->GetChild(i)->name() == "Item" + std::to_string(id);
      EXPECT_EQ(cells, 1) << id;
      EXPECT_FALSE(grid->Find("Item" + std::to_string(id))->GetComponent<BodySmallItem>()->locked()) << id;
    }
  }
  const auto saved = ListFromJson<TaoJsonObject>(TaoSave());
  ASSERT_EQ(saved.size(), 4u);
  EXPECT_EQ(saved[0]->packageId, 1);
  EXPECT_EQ(saved[3]->packageId, 2);
}

// After a suit, the success panel of a conversion shows the coins it gave, in figures, and no suit.
TEST_F(Suits, TheSuccessPanelShowsWhatWasJustBought) {
  Store().Coin(1000);
  Store().Diamond(100);
  OpenShop();
  BuySuit(2);
  ASSERT_TRUE(BuySuit::_instance->shown());
  PayController* pay = PayController::_instance;
  EXPECT_EQ(pay->successText->text(), PayController::kYoursNow);
  BackAndSettle();
  TapAndSettle("Canvas/Store/Tabs/Gold");
  const char* offerPath = "Canvas/Store/GoldContent/Offers/Offer1/ConvertButton";
  auto* offer = At(offerPath)->GetComponent<ConvertButton>();
  const std::string coins = "+" + std::to_string(offer->coinNum) + " coins";
  TapAndSettle(offerPath);
  ASSERT_TRUE(Open("PayPanel"));
  EXPECT_TRUE(pay->givesText->node()->activeInHierarchy());
  EXPECT_EQ(pay->givesText->text(), coins) << "the offer says what it gives";
  ConfirmOffer();
  ASSERT_TRUE(Open("PaySucceed"));
  EXPECT_FALSE(BuySuit::_instance->shown()) << "not the suit bought before";
  EXPECT_TRUE(At("Canvas/PaySucceed/Card/Plain")->activeInHierarchy());
  EXPECT_EQ(pay->autoSprite->sprite, pay->coinSprite);
  EXPECT_EQ(pay->successText->text(), coins + "!");
  BackAndSettle();
  // A dress-up item's offer says nothing beyond its picture.
  OpenTops();
  OfferCell(805);
  EXPECT_FALSE(pay->givesText->node()->activeSelf());
  ConfirmOffer();
  EXPECT_EQ(pay->successText->text(), PayController::kYoursNow);
}

TEST_F(Suits, ASuitThatCannotBeSavedCostsNothing) {
  // The bought-suits file cannot be written: a folder stands in its place.
  const std::string file = dataDir + "/BodyJsonSave/TaoSave.json";
  std::filesystem::remove(file);
  std::filesystem::create_directories(file);
  Store().Coin(1000);
  OpenShop();
  const auto toasts = platform::Toasts::history().size();
  BuySuit(1);
  Wait(0.4);
  EXPECT_EQ(Store().Coin(), 1000);
  EXPECT_EQ(OwnedCount(1), 0);
  EXPECT_FALSE(Suit(1)->bought());
  EXPECT_TRUE(Suit(1)->button->node()->activeSelf());
  EXPECT_GT(platform::Toasts::history().size(), toasts) << "the player is told";
  EXPECT_EQ(Logged("PopularProduct_suit_1"), 0);
  EXPECT_TRUE(Closed("PayPanel"));
  EXPECT_TRUE(Closed("PaySucceed"));
  // Once the file can be written again, the same suit is bought as usual.
  std::filesystem::remove(file);
  BuySuit(1);
  EXPECT_EQ(Store().Coin(), 1000 - 300);
  EXPECT_EQ(OwnedCount(1), 1);
}

// A suit purchase cut short by a kill: the next start charges it only when the suit was stored.
class SuitKilledMidPurchase : public Suits, public ::testing::WithParamInterface<bool> {};

TEST_P(SuitKilledMidPurchase, IsChargedAtTheNextStartOnlyWhenStored) {
  const bool stored = GetParam();
  Store().Diamond(100);
  OpenShop();
  TaoJsonObjectPtr suit = Suit(2)->myTaoJsonObject;
  ASSERT_TRUE(suit->isDiamond);
  if (stored) JsonManager::WriteTaoJson(suit);
  platform::Prefs::SetString(Purchase::kPendingKey, "Suit 2 1 " + std::to_string(suit->price));
  Restart();
  Boot();
  EXPECT_FALSE(platform::Prefs::HasKey(Purchase::kPendingKey));
  EXPECT_EQ(Store().Diamond(), stored ? 100 - suit->price : 100);
  OpenShop();
  EXPECT_EQ(Suit(2)->bought(), stored);
  EXPECT_EQ(OwnedCount(2), stored ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(StoredOrNot, SuitKilledMidPurchase, ::testing::Bool(),
                         testing_support::BoolNames("SuitStored", "SuitNotStored"));

struct AwayCase {
  double seconds;
  bool granted;
  // Away through frames of the fixed step rather than a clock moved on: 1,200 frames are 20 s exactly.
  int frames = 0;
};
class RateReward : public Suits, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(RateReward, ComesAfterMoreThanTwentySecondsAwayAndOnlyOnce) {
  const AwayCase c = GetParam();
  OpenShop();
  TaoItem* rate = Suit(13);
  EXPECT_EQ(At(SuitPath(13) + "/BG/Button/Text")->GetComponent<platform::Text>()->text(), "Comment");
  const auto opened = platform::Application::openedUrls().size();
  TapComment();
  ASSERT_EQ(platform::Application::openedUrls().size(), opened + 1) << "one store page for three taps";
  EXPECT_EQ(platform::Application::openedUrls().back().rfind("market://details?id=", 0), 0u);
  EXPECT_EQ(Logged("Remain_Rate"), 1);
  if (c.frames > 0) {
    Script("focus lost\nframes " + std::to_string(c.frames) + "\nfocus gained\nframes 1\n");
    Wait(0.4);
  } else {
    AwayFor(c.seconds);
  }
  EXPECT_EQ(OwnedCount(13), c.granted ? 1 : 0);
  EXPECT_EQ(rate->bought(), c.granted);
  EXPECT_EQ(Logged("PopularProduct_suit_13"), c.granted ? 1 : 0);
  EXPECT_EQ(Open("PaySucceed"), c.granted);
  // The shop stays under the success panel, which has one entry of its own.
  EXPECT_TRUE(Open("Store"));
  EXPECT_EQ(StackSize(), c.granted ? 2u : 1u);
  // The listener is used up: a second, longer absence grants nothing more.
  AwayFor(40);
  EXPECT_EQ(OwnedCount(13), c.granted ? 1 : 0);
  EXPECT_EQ(Logged("PopularProduct_suit_13"), c.granted ? 1 : 0);
}

const char* const kAwayNames[] = {"Away20SecondsNoReward", "Away20AndAHalfSecondsRewarded", "Away3SecondsNoReward",
                                  "Away1200FixedFramesNoReward", "Away1202FixedFramesRewarded"};
INSTANTIATE_TEST_SUITE_P(Edges, RateReward,
                         ::testing::Values(AwayCase{20.0, false}, AwayCase{20.5, true}, AwayCase{3, false},
                                           AwayCase{0, false, 1200}, AwayCase{0, true, 1202}),
                         testing_support::CaseNames(kAwayNames));

TEST_F(Suits, RateRewardNeedsARealAbsence) {
  OpenShop();
  // A focus gain with no loss before it is no return, however long since the start.
  platform::Engine::Get().AdvanceClock(60);
  TapComment();
  Script("focus gained\nframes 1\n");
  EXPECT_EQ(OwnedCount(13), 0);
  // Minimizing counts as leaving; the return from it ends the absence (the focus comes back after).
  platform::Engine::Get().SendPause(true);
  Script("focus lost\n");
  platform::Engine::Get().AdvanceClock(25);
  platform::Engine::Get().SendPause(false);
  Script("focus gained\nframes 1\n");
  Wait(0.4);
  EXPECT_EQ(OwnedCount(13), 1);
  EXPECT_EQ(Logged("PopularProduct_suit_13"), 1);
}

TEST_F(Suits, AStorePageThatCannotOpenDropsThePendingReward) {
  OpenShop();
  platform::Application::urlHandler = [](const std::string&) { return false; };
  TapComment();
  platform::Application::urlHandler = nullptr;
  EXPECT_FALSE(SmallTools::_instance->backDelegate);
  EXPECT_EQ(platform::Toasts::history().back(), TaoItem::kNoStoreToast);
  EXPECT_EQ(Logged("Remain_Rate"), 0);
  AwayFor(30);
  EXPECT_EQ(OwnedCount(13), 0);
  EXPECT_FALSE(Suit(13)->bought());
}

TEST_F(Suits, WearAllClearsTheDollAndPutsOnEveryMember) {
  Store().Diamond(100);
  // A skirt, which the suit does not hold, to be taken off.
  TapAndSettle("Canvas/ItemPanel/Tabs/Content/Tab_5/Button");
  Tap(Cell(501, 5));
  const std::vector<int> before = Worn();
  ASSERT_NE(std::find(before.begin(), before.end(), 501), before.end());
  OpenShop();
  TaoItem* suit = Suit(2);
  // Not bought yet: the wear-all button is not there to tap.
  EXPECT_FALSE(At(SuitPath(2) + "/BG/WearAll")->activeSelf());
  BuySuit(2);
  BackAndSettle();
  const auto toasts = platform::Toasts::history().size();
  // Twice in one frame: the suit goes on once.
  auto* wear = At(SuitPath(2) + "/BG/WearAll")->GetComponent<WearAll>();
  wear->OnClick();
  wear->OnClick();
  Script("frames 2\n");
  Wait(0.4);
  const std::vector<int> worn = Worn();
  EXPECT_EQ(std::find(worn.begin(), worn.end(), 501), worn.end()) << "the skirt from before is off";
  for (int id : Members(suit)) {
    auto record = Store().BodyJson()[id];
    if (record->BigEquipTypeID == BigEquipTypeID::背景) continue;  // a background is not a layer
    EXPECT_NE(std::find(worn.begin(), worn.end(), id), worn.end()) << "member " << id << " is worn";
  }
  ASSERT_EQ(platform::Toasts::history().size(), toasts + 1);
  EXPECT_EQ(platform::Toasts::history().back(), "Dressup Succeed!");
  // The shop made way for the doll.
  EXPECT_TRUE(Closed("Store"));
  EXPECT_EQ(StackSize(), 0u);
}

TEST_F(Suits, WearAllFromTheRoomsShopGoesBackToTheDoll) {
  Store().Diamond(100);
  TapAndSettle("Canvas/ToRoom");
  ASSERT_TRUE(RoomSwitch::_instance->roomShown());
  OpenShop();
  BuySuit(2);
  BackAndSettle();
  ASSERT_EQ(StackSize(), 2u) << "the room and the shop";
  TapAndSettle(SuitPath(2) + "/BG/WearAll");
  EXPECT_FALSE(RoomSwitch::_instance->roomShown());
  EXPECT_TRUE(Closed("Store"));
  EXPECT_EQ(StackSize(), 0u);
  const std::vector<int> worn = Worn();
  EXPECT_NE(std::find(worn.begin(), worn.end(), 809), worn.end()) << "the suit's top is on";
}

TEST_F(Suits, ARoomSuitFillsTheRoomGridsAndReportsItself) {
  Store().Coin(1000);
  OpenShop();
  TapAndSettle("Canvas/Store/Tabs/RoomShop");
  TaoItem* suit = Suit(7, true);
  BuySuit(7, true);
  EXPECT_EQ(Store().Coin(), 1000 - suit->myTaoJsonObject->price);
  EXPECT_EQ(Logged("PopularProduct_Room_7"), 1);
  EXPECT_EQ(Logged("PopularProduct_suit_7"), 0);
  for (int id : Members(suit)) {
    auto record = Store().RoomJson()[id];
    Node* grid = Store().RoomGridEquipToTransform[static_cast<RoomEquipTypeID>(record->categoryId)].get();
    ASSERT_NE(grid, nullptr) << "a room grid for member " << id;
    // One cell for the member, the first of its grid (a listed item's own cell moves there).
    int cells = 0;
    for (int i = 0; i < grid->childCount(); ++i)
      cells += grid->GetChild(i)->name() == "Item" + std::to_string(id);
    EXPECT_EQ(cells, 1) << id;
    auto* cell = grid->GetChild(0)->GetComponent<RoomSmallItem>();
    ASSERT_NE(cell, nullptr) << id;
    EXPECT_EQ(cell->MyDataFormJson, record) << "member " << id << " first in its grid";
  }
  // A room suit is not worn: its control beside the hidden buy button is off and says so.
  BackAndSettle();
  Node* owned = At(SuitPath(7, true) + "/BG/WearAll");
  EXPECT_TRUE(owned->activeSelf());
  EXPECT_FALSE(owned->GetComponent<platform::Button>()->interactable);
  EXPECT_EQ(owned->Find("Text")->GetComponent<platform::Text>()->text(), "Owned");

  // A dress-up suit reports under its own name.
  Store().Diamond(100);
  TapAndSettle("Canvas/Store/Tabs/Shop");
  BuySuit(2);
  EXPECT_EQ(Logged("PopularProduct_suit_2"), 1);
  EXPECT_EQ(Logged("PopularProduct_Room_2"), 0);
}

TEST_F(Suits, ABoughtSuitComesUpBoughtAfterARestart) {
  Store().Coin(1000);
  OpenShop();
  BuySuit(1);
  const std::vector<int> members = Members(Suit(1));
  Restart();
  Boot();
  OpenShop();
  EXPECT_TRUE(Suit(1)->bought());
  EXPECT_FALSE(Suit(1)->button->node()->activeSelf());
  EXPECT_TRUE(At(SuitPath(1) + "/BG/WearAll")->GetComponent<platform::Button>()->interactable);
  EXPECT_FALSE(Suit(3)->bought());
  EXPECT_TRUE(Suit(3)->button->node()->activeSelf());
  for (int id : members) {
    auto record = Store().BodyJson()[id];
    Node* grid = Store().GridEquipToTransform[record->BigEquipTypeID].get();
    if (!grid) continue;
    Node* cell = grid->Find("Item" + std::to_string(id));
    ASSERT_NE(cell, nullptr) << id;
    EXPECT_EQ(cell->GetSiblingIndex(), 1) << id;
    EXPECT_FALSE(cell->GetComponent<BodySmallItem>()->locked()) << id;
  }
}

TEST_F(Suits, AnOwnedSuitWithAnUnknownMemberStillStartsAndBuysWithOneLine) {
  platform::LogOpenFile(dataDir + "/lumoria.log");
  // Bought before a catalogue dropped item 9999.
  Restart();
  {
    std::ofstream(dataDir + "/BodyJsonSave/TaoSave.json")
        << R"([{"packageId":3,"dressType":0,"isDressup":true,"group":{"itemId":[9999,804]},"isShowIcon":true}])";
  }
  Boot();
  OpenShop();
  EXPECT_TRUE(Suit(3)->bought());
  EXPECT_FALSE(Suit(1)->bought()) << "the rest of the shop is there";
  EXPECT_TRUE(At(Cell(804))->GetComponent<BodySmallItem>() != nullptr);
  // The same at purchase: a suit whose record lists an unknown item grants the rest.
  Suit(1)->myTaoJsonObject->group->itemId->push_back(9998);
  Store().Coin(1000);
  BuySuit(1);
  EXPECT_EQ(OwnedCount(1), 1);
  EXPECT_TRUE(Suit(1)->bought());
  platform::LogCloseFile();
  const std::string log = Slurp(dataDir + "/lumoria.log");
  auto count = [&](const std::string& what) {
    int n = 0;
    for (auto at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("9999"), 1) << log;
  EXPECT_EQ(count("9998"), 1) << log;
}

}  // namespace
}  // namespace lumoria_test
