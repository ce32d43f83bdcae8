// Buying locked dress-up items through the purchase dialog, as a player taps it.
#include <gtest/gtest.h>

#include <memory>

#include "shell/screen/ReturnButton.h"
#include "data/BodyJsonObject.h"
#include "economy/ShopButton.h"
#include "platform/io/files.h"
#include "tests/economy/economy_fixture.h"
#include "tests/support/param_names.h"

namespace lumoria_test {
namespace {

using platform::Image;

// Gives "(none)" for a null image or an image without a sprite, so a missing picture fails the
// comparison with readable text instead of crashing the test.
std::string SpriteName(Image* image) {
  return image && image->sprite ? image->sprite->name() : "(none)";
}

// One starting balance and whether it covers the price. The branch for a failed purchase expects
// exactly 59 coins, so another short balance needs that branch changed too.
struct BalanceCase {
  int coins;
  bool buys;
};

class BalanceAgainstPrice : public EconomyScreen, public ::testing::WithParamInterface<BalanceCase> {};

// Item 805 costs 60 coins: 60 buys it and leaves 0; 59 opens the not-enough panel over the dialog.
TEST_P(BalanceAgainstPrice, BuysAtThePriceAndFallsShortOneBelowIt) {
  const BalanceCase c = GetParam();
  Store().Coin(c.coins);
  OpenTops();
  BodySmallItem* cell = CellOf(805);
  // Without this check, a cell that started out unlocked would make the later unlock check pass
  // for nothing.
  ASSERT_TRUE(cell->locked());
  OfferCell(805);

  PayController* pay = PayController::_instance;
  ASSERT_TRUE(pay);
  EXPECT_TRUE(Open("PayPanel"));
  EXPECT_EQ(pay->PriceText->text(), "60");
  EXPECT_EQ(pay->coinImage->sprite, pay->coinSprite);
  // A grid cell has no picture of its own for the dialog: its thumbnail stands in.
  EXPECT_EQ(SpriteName(pay->showImage.get()), "805thumb");
  EXPECT_EQ(StackSize(), 1u);

  ConfirmOffer();
  if (c.buys) {
    EXPECT_EQ(Store().Coin(), 0);
    EXPECT_EQ(Label("Canvas/CurrencyBar/CoinCounter/Num"), "0");
    EXPECT_TRUE(Closed("PayPanel"));
    EXPECT_TRUE(Open("PaySucceed"));
    EXPECT_EQ(SpriteName(pay->autoSprite.get()), "805thumb");
    EXPECT_FALSE(cell->locked());
    // Buying unlocks the cell but does not select it.
    EXPECT_FALSE(cell->selected());
    // Only the success panel is left to close.
    EXPECT_EQ(StackSize(), 1u);
    BackAndSettle();
    EXPECT_TRUE(Closed("PaySucceed"));
    EXPECT_EQ(StackSize(), 0u);
  } else {
    EXPECT_EQ(Store().Coin(), 59);
    EXPECT_TRUE(Open("BuyFail"));
    EXPECT_TRUE(Open("PayPanel"));
    EXPECT_TRUE(Closed("PaySucceed"));
    // The price was in coins, so the not-enough panel comes up with the OpenGold toggle already
    // on.
    EXPECT_TRUE(pay->OpenGold->toggle->isOn());
    EXPECT_TRUE(cell->locked());
    // The dialog stays open under the not-enough panel and each holds its own entry, so two back
    // presses are needed to empty the stack.
    EXPECT_EQ(StackSize(), 2u);
    // Newest first: the not-enough panel, then the dialog beneath it.
    BackAndSettle();
    EXPECT_TRUE(Closed("BuyFail"));
    EXPECT_TRUE(Open("PayPanel"));
    BackAndSettle();
    EXPECT_TRUE(Closed("PayPanel"));
    EXPECT_EQ(StackSize(), 0u);
    EXPECT_EQ(Store().Coin(), 59);
  }
}

// Names pair with the values below by position, so keep both lists in the same order and of the
// same length.
const char* const kBalanceNames[] = {"ExactlyThePriceBuys", "OneBelowThePriceFallsShort"};
INSTANTIATE_TEST_SUITE_P(Economy, BalanceAgainstPrice,
                         ::testing::Values(BalanceCase{60, true}, BalanceCase{59, false}),
                         testing_support::CaseNames(kBalanceNames));

using Purchase = EconomyScreen;

// 500 coins are far more than the price of 60, so an unchanged balance can only come from
// declining, not from a shortage.
TEST_F(Purchase, DecliningClosesTheDialogAndChargesNothing) {
  Store().Coin(500);
  OpenTops();
  OfferCell(805);
  TapAndSettle("Canvas/PayPanel/Card/NoBuyButton");
  EXPECT_TRUE(Closed("PayPanel"));
  EXPECT_TRUE(Closed("PaySucceed"));
  EXPECT_EQ(StackSize(), 0u);
  EXPECT_EQ(Store().Coin(), 500);
  EXPECT_TRUE(CellOf(805)->locked());
}

// The player holds both currencies, so a charge to the wrong one would show: 15 diamonds drop to 0
// while the 100 coins stay.
TEST_F(Purchase, DiamondItemChargesDiamondsAndShowsTheDiamondIcon) {
  Store().Coin(100);
  Store().Diamond(15);
  OpenTops();
  OfferCell(806);
  PayController* pay = PayController::_instance;
  EXPECT_EQ(pay->PriceText->text(), "15");
  EXPECT_EQ(pay->coinImage->sprite, pay->diamondSprite);
  ConfirmOffer();
  EXPECT_EQ(Store().Diamond(), 0);
  EXPECT_EQ(Store().Coin(), 100);
  EXPECT_EQ(Label("Canvas/CurrencyBar/DiamondCounter/Num"), "0");
  EXPECT_FALSE(CellOf(806)->locked());
  EXPECT_TRUE(Open("PaySucceed"));
}

// 200 coins would pay for two purchases and leave 80. Ending at 140 shows that the second call was
// ignored, not refused for lack of coins.
TEST_F(Purchase, ConfirmingTwiceChargesOnce) {
  Store().Coin(200);
  OpenTops();
  OfferCell(805);
  PayController::_instance->BuyButtonClick();
  PayController::_instance->BuyButtonClick();
  EXPECT_EQ(Store().Coin(), 140);
}

// Something buyable with pictures of its own, offered the way every item offers itself.
class Poster : public IBuyBase {
 public:
  // The two pictures have different names, so the test can tell which one each panel took.
  std::shared_ptr<platform::Sprite> offer = SolidSprite(64, 64, {1, 0, 0, 1}, "poster_offer");
  std::shared_ptr<platform::Sprite> done = SolidSprite(64, 64, {0, 1, 0, 1}, "poster_done");
  int bought = 0;
  std::shared_ptr<platform::Sprite> BuyIcon() override { return offer; }
  std::shared_ptr<platform::Sprite> BucceedIcon() override { return done; }
  CoinType BuyType() override { return CoinType::Gold; }
  void OnClickBuySucceed() override { ++bought; }
  void OnClickBuyFile() override { ADD_FAILURE() << "the dialog never reports a failure to the item"; }
  std::shared_ptr<platform::Sprite> GetMySprite() override { return nullptr; }
  // The width differs from 1, so a panel that ignored the item's scale would be noticed.
  platform::Vec2 GetScale() override { return {0.8f, 1}; }
};

TEST_F(Purchase, AnItemsOwnPicturesAndScaleShowInBothPanels) {
  Store().Coin(30);
  Poster poster;
  PayController* pay = PayController::_instance;
  pay->NoBuyReturn()->Register();
  // The event is raised directly, with no grid cell involved, and carries a plain pointer: poster
  // must live until the purchase is confirmed.
  EventManager::Instance().OnClickPayGrid(30, &poster);
  Wait(0.4);
  EXPECT_EQ(SpriteName(pay->showImage.get()), "poster_offer");
  EXPECT_FLOAT_EQ(pay->showImage->node()->localScale().x, 0.8f);
  ConfirmOffer();
  EXPECT_EQ(poster.bought, 1);
  EXPECT_EQ(SpriteName(pay->autoSprite.get()), "poster_done");
  EXPECT_FLOAT_EQ(pay->autoSprite->node()->localScale().x, 0.8f);
  EXPECT_EQ(Store().Coin(), 0);
}

// The higher id is bought first, so a file sorted by id would fail the order check. The coins go
// from 100 to 40 to 0.
TEST_F(Purchase, BoughtItemsStayUnlockedAfterARestartInPurchaseOrder) {
  Store().Coin(100);
  OpenTops();
  OfferCell(805);
  ConfirmOffer();
  BackAndSettle();
  OfferCell(803);
  ConfirmOffer();
  BackAndSettle();
  EXPECT_EQ(Store().Coin(), 0);

  const std::string saved = Slurp(platform::Files::DataPath() + "/BodyJsonSave/BodyItemSave.json");
  // This searches the raw text, so it depends on the file having no space after the colon.
  const auto first = saved.find("\"dressupID\":805"), second = saved.find("\"dressupID\":803");
  ASSERT_NE(first, std::string::npos) << saved;
  ASSERT_NE(second, std::string::npos) << saved;
  EXPECT_LT(first, second);

  Restart();
  Boot();
  OpenTops();
  EXPECT_FALSE(CellOf(805)->locked());
  EXPECT_FALSE(CellOf(803)->locked());
  // Item 806 was never bought; it shows that the restart unlocks only what was saved.
  EXPECT_TRUE(CellOf(806)->locked());
  EXPECT_EQ(Store().Coin(), 0);
}

TEST_F(Purchase, ReportsTheCategoryAndIdOfTheBoughtItem) {
  Store().Coin(100);
  OpenTops();
  BodySmallItem* cell = CellOf(805);
  // The record is copied before it is changed, so the one the cell shared stays as it was. Id 123
  // differs from the cell's 805, which shows that the report reads the cell's current record.
  auto record = std::make_shared<BodyJsonObject>(*cell->MyDataFormJson);
  record->dressupID = 123;
  record->BigEquipTypeID = BigEquipTypeID::上衣;
  cell->MyDataFormJson = record;
  OfferCell(805);
  ConfirmOffer();
  EXPECT_EQ(Logged("PopularProduct_上衣_123"), 1);
  // The social service hears of the activation only, never of a purchase.
  const std::string social = Slurp(platform::AnalyticsFile("social"));
  // Finding the activation first proves the file has content, so the missing purchase below means
  // something.
  EXPECT_NE(social.find("activateApp"), std::string::npos) << social;
  EXPECT_EQ(social.find("PopularProduct"), std::string::npos) << social;
}

}  // namespace
}  // namespace lumoria_test
