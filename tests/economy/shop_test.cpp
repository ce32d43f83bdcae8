// The shop: opening it from the top bar, its tabs, and trading diamonds for coins.
#include <gtest/gtest.h>

#include "economy/CoinAnimtion.h"
#include "economy/ConvertButton.h"
#include "economy/ShopButton.h"
#include "tests/economy/economy_fixture.h"

namespace lumoria_test {
namespace {

// Plays the shop through taps on scene paths, then reads the outcome from the store's balances,
// the open panels and the depth of the screen stack. The expected figures come from the offer's
// own diamondNum and coinNum, so a changed offer needs no edit here. Balances are set before an
// offer is tapped, because that tap already decides between the pay panel and the not-enough
// panel. Stack depth tells a panel that took the shop's place from one lying over it.
class Shop : public EconomyScreen {
 protected:
  static constexpr const char* kOffer = "Canvas/Store/GoldContent/Offers/Offer1/ConvertButton";
  void OpenCoinsTab() {
    TapAndSettle("Canvas/CurrencyBar/ShopButton");
    // A failed ASSERT leaves only this helper, not the test that called it, so the test would
    // still go on to its own taps.
    ASSERT_TRUE(Open("Store"));
    TapAndSettle("Canvas/Store/Tabs/Gold");
  }
  ConvertButton* Offer() { return At(kOffer)->GetComponent<ConvertButton>(); }
  bool CoinsTabOn() { return At("Canvas/Store/Tabs/Gold")->GetComponent<platform::Toggle>()->isOn(); }
};

TEST_F(Shop, OpensFromTheTopBarOnceAndClosesWithTheBackKey) {
  TapAndSettle("Canvas/CurrencyBar/ShopButton");
  EXPECT_TRUE(Open("Store"));
  EXPECT_TRUE(At("Canvas/Store/SuitContent")->activeSelf());
  EXPECT_FALSE(At("Canvas/Store/GoldContent")->activeSelf());
  // The shop button hides under the open shop; asking again adds no second entry.
  Script("tap-at 40 100\nframes 1\n");
  EXPECT_EQ(StackSize(), 1u);
  BackAndSettle();
  EXPECT_TRUE(Closed("Store"));
  EXPECT_EQ(StackSize(), 0u);
}

TEST_F(Shop, ConvertingExactlyTheDiamondsOfAnOffer) {
  ConvertButton* offer = Offer();
  Store().Coin(10);
  Store().Diamond(offer->diamondNum);
  Wait(2);
  OpenCoinsTab();
  TapAndSettle(kOffer);
  // The shop closed under the dialog, which offers coins for diamonds.
  PayController* pay = PayController::_instance;
  EXPECT_TRUE(Closed("Store"));
  EXPECT_TRUE(Open("PayPanel"));
  EXPECT_EQ(pay->PriceText->text(), std::to_string(offer->diamondNum));
  EXPECT_EQ(pay->coinImage->sprite, pay->diamondSprite);
  EXPECT_EQ(pay->showImage->sprite, pay->coinSprite);
  EXPECT_FLOAT_EQ(pay->showImage->node()->localScale().x, 1);
  EXPECT_FLOAT_EQ(pay->showImage->node()->localScale().y, 1);
  // One entry, not two: the dialog took the shop's place on the stack.
  EXPECT_EQ(StackSize(), 1u);

  // A plain tap without settling, so the checks below run while the flight is still on; the later
  // wait gives the success panel time to open.
  Tap("Canvas/PayPanel/Card/BuyButton");
  const std::string total = std::to_string(10 + offer->coinNum);
  EXPECT_EQ(Store().Diamond(), 0);
  EXPECT_EQ(Store().Coin(), 10 + offer->coinNum);
  // The counters follow at once, while the coins are still in the air.
  ASSERT_TRUE(CoinAnimtion::_instance->lastFlight());
  EXPECT_EQ(Label("Canvas/CurrencyBar/CoinCounter/Num"), total);
  EXPECT_EQ(Label("Canvas/CurrencyBar/DiamondCounter/Num"), "0");
  EXPECT_EQ(CoinAnimtion::_instance->coinNum->text(), total);
  EXPECT_TRUE(CoinAnimtion::_instance->coinNum->node()->activeSelf());
  EXPECT_FALSE(CoinAnimtion::_instance->DiamondNum->node()->activeSelf());
  Wait(0.4);
  EXPECT_TRUE(Open("PaySucceed"));
  EXPECT_EQ(StackSize(), 1u);
}

TEST_F(Shop, TooFewDiamondsGoStraightToNotEnough) {
  // One diamond short is the smallest shortfall. Were the price 50, a balance of 50 would buy, as
  // the test above shows, and 49 must not.
  Store().Diamond(Offer()->diamondNum - 1);
  OpenCoinsTab();
  TapAndSettle(kOffer);
  EXPECT_TRUE(Open("BuyFail"));
  EXPECT_TRUE(Closed("PayPanel"));
  EXPECT_TRUE(Open("Store"));
  EXPECT_EQ(StackSize(), 2u);
  EXPECT_EQ(Store().Diamond(), Offer()->diamondNum - 1);
  BackAndSettle();
  EXPECT_TRUE(Closed("BuyFail"));
  EXPECT_TRUE(Open("Store"));
  EXPECT_EQ(StackSize(), 1u);
}

TEST_F(Shop, NotEnoughLeadsToTheCoinsTab) {
  Store().Coin(10);
  OpenTops();
  OfferCell(805);
  ConfirmOffer();
  ASSERT_TRUE(Open("BuyFail"));
  // The failed purchase has already switched the tab, before the button that leads to the shop is
  // tapped.
  EXPECT_TRUE(CoinsTabOn());
  EXPECT_EQ(Logged("Shop_Tab_Coins"), 1) << "switched on by the game, reported as a tap is";
  TapAndSettle("Canvas/BuyFail/Card/ToShop");
  EXPECT_TRUE(Closed("BuyFail"));
  EXPECT_TRUE(Closed("PayPanel"));
  EXPECT_TRUE(Open("Store"));
  EXPECT_TRUE(At("Canvas/Store/GoldContent")->activeSelf());
  EXPECT_EQ(StackSize(), 1u);
  BackAndSettle();
  EXPECT_TRUE(Closed("Store"));
  EXPECT_EQ(StackSize(), 0u);
}

TEST_F(Shop, ATabReportsItselfTwicePerInstallation) {
  const std::string event = At("Canvas/Store/Tabs/Gold")->GetComponent<ShopButton>()->Log;
  ASSERT_FALSE(event.empty());
  const std::string outfits = At("Canvas/Store/Tabs/Shop")->GetComponent<ShopButton>()->Log;
  TapAndSettle("Canvas/CurrencyBar/ShopButton");
  EXPECT_EQ(Logged(outfits), 1) << "the tab the shop opens on is switched on, and says so";
  for (int i = 0; i < 3; ++i) {
    TapAndSettle("Canvas/Store/Tabs/Gold");
    EXPECT_TRUE(At("Canvas/Store/GoldContent")->activeSelf());
    // Gives 1, 2, 2 over the three rounds: the third tap still switches the tab but adds no event.
    EXPECT_EQ(Logged(event), std::min(i + 1, 2));
    TapAndSettle("Canvas/Store/Tabs/Shop");
    EXPECT_FALSE(At("Canvas/Store/GoldContent")->activeSelf());
    // Opening the shop logged the first one, so the first return here makes two and later returns
    // add none.
    EXPECT_EQ(Logged(outfits), 2);
  }
}

}  // namespace
}  // namespace lumoria_test
