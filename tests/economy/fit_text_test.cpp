// Counter and price labels keep long numbers inside their boxes.
#include <gtest/gtest.h>

#include "economy/FitText.h"
#include "tests/economy/economy_fixture.h"

namespace lumoria_test {
namespace {

// Sets balances and prices with many digits and compares the text's preferred width with the width
// of its box, once the label has had a moment to adjust its font size.
class FitLabels : public EconomyScreen {
 protected:
  platform::Text* TextAt(const std::string& path) { return At(path)->GetComponent<platform::Text>(); }
  float Width(const std::string& path) {
    return At(path)->GetComponent<platform::RectTransform>()->rect().width;
  }
};

TEST_F(FitLabels, ABigBalanceShrinksToFitAndASmallOneGetsTheFullSizeBack) {
  const std::string coins = "Canvas/CurrencyBar/CoinCounter/Num";
  const int full = TextAt(coins)->fontSize;
  Store().Coin(7);
  Wait(0.1);
  EXPECT_EQ(TextAt(coins)->fontSize, full);

  // Ten digits, close to the largest 32-bit int of 2147483647, so about the widest balance there
  // can be.
  Store().Coin(1999999999);
  Wait(0.1);
  EXPECT_EQ(TextAt(coins)->text(), "1999999999");
  EXPECT_LT(TextAt(coins)->fontSize, full);
  EXPECT_LE(TextAt(coins)->preferredSize().x, Width(coins));

  Store().Coin(12);
  Wait(0.1);
  // The full size must be remembered apart from the current one, or a label that shrank once would
  // stay small.
  EXPECT_EQ(TextAt(coins)->fontSize, full);
}

TEST_F(FitLabels, EveryNumberLabelOfTheEconomyFits) {
  Store().Diamond(987654321);
  Wait(3);
  for (const char* path : {"Canvas/CurrencyBar/DiamondCounter/Num", "Canvas/PayPanel/Card/Price/PriceText"}) {
    SCOPED_TRACE(path);
    // Written straight into the label, since no item on offer costs this much.
    TextAt(path)->text("987654321");
    Wait(0.1);
    EXPECT_LE(TextAt(path)->preferredSize().x, Width(path));
  }
}

}  // namespace
}  // namespace lumoria_test
