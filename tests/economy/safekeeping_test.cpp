// What the player paid for survives what goes wrong: a purchase file that cannot be written, balances
// at the integer limit, a damaged purchase file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "data/JsonText.h"
#include "data/Purchase.h"
#include "economy/ConvertButton.h"
#include "platform/host/android.h"
#include "platform/io/files.h"
#include "platform/io/prefs.h"
#include "tests/economy/economy_fixture.h"

namespace lumoria_test {
namespace {

namespace fs = std::filesystem;
constexpr int kMax = std::numeric_limits<int>::max();

class Safekeeping : public EconomyScreen {
 protected:
  static std::string ItemFile() { return platform::Files::DataPath() + "/BodyJsonSave/BodyItemSave.json"; }
  static int AsideCopies() {
    int n = 0;
    for (const auto& e : fs::directory_iterator(platform::Files::DataPath() + "/BodyJsonSave"))
      if (e.path().filename().string().starts_with("BodyItemSave.json.damaged-")) ++n;
    return n;
  }
};

TEST_F(Safekeeping, APurchaseWhoseRecordCannotBeWrittenChargesNothing) {
  Store().Coin(100);
  OpenTops();
  // A folder where the file goes: every write of it fails.
  fs::remove(ItemFile());
  fs::create_directories(ItemFile() + "/inside");
  OfferCell(805);
  ConfirmOffer();

  EXPECT_EQ(Store().Coin(), 100);
  EXPECT_EQ(Label("Canvas/CurrencyBar/CoinCounter/Num"), "100");
  EXPECT_TRUE(CellOf(805)->locked());
  EXPECT_TRUE(Closed("PayPanel"));
  EXPECT_TRUE(Closed("PaySucceed"));
  EXPECT_EQ(StackSize(), 0u);
  EXPECT_EQ(platform::Toasts::history().back(), PayController::kNotSavedToast);
  EXPECT_FALSE(platform::Prefs::HasKey(Purchase::kPendingKey));

  // Another try once the disk is sound again buys it for the price, once.
  fs::remove_all(ItemFile());
  OfferCell(805);
  ConfirmOffer();
  EXPECT_EQ(Store().Coin(), 40);
  EXPECT_FALSE(CellOf(805)->locked());

  Restart();
  Boot();
  OpenTops();
  EXPECT_EQ(Store().Coin(), 40);
  EXPECT_FALSE(CellOf(805)->locked());
}

// Ten diamonds buy 50 coins only while 50 more coins fit: a full purse keeps its diamonds, whether it
// was full when the offer was tapped or filled while the dialog was up.
TEST_F(Safekeeping, ConvertingAtTheIntegerLimitSellsOnlyCoinsThatFit) {
  const char* offerPath = "Canvas/Store/GoldContent/Offers/Offer0/ConvertButton";
  struct Case {
    int coins;        // when the offer is tapped
    int atConfirm;    // when the dialog's buy button is tapped (-1: no dialog opens)
    bool converts;
  };
  const Case cases[] = {{kMax - 50, kMax - 50, true}, {kMax - 51, kMax - 51, true}, {kMax, -1, false},
                        {kMax - 50, kMax - 49, false}, {kMax - 49, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    SCOPED_TRACE(c.atConfirm);
    auto fullToasts = [] {
      const auto& all = platform::Toasts::history();
      return std::count(all.begin(), all.end(), PayController::kPurseFullToast);
    };
    const auto toldBefore = fullToasts();
    Store().Coin(c.coins);
    Store().Diamond(10);
    TapAndSettle("Canvas/CurrencyBar/ShopButton");
    TapAndSettle("Canvas/Store/Tabs/Gold");
    ConvertButton* offer = At(offerPath)->GetComponent<ConvertButton>();
    ASSERT_EQ(offer->diamondNum, 10);
    ASSERT_EQ(offer->coinNum, 50);
    TapAndSettle(offerPath);
    EXPECT_EQ(Open("PayPanel"), c.atConfirm >= 0);
    if (c.atConfirm >= 0) {
      Store().Coin(c.atConfirm);
      ConfirmOffer();
    }
    const int coins = c.atConfirm >= 0 ? c.atConfirm : c.coins;
    EXPECT_EQ(Store().Coin(), c.converts ? coins + 50 : coins);
    EXPECT_EQ(Store().Diamond(), c.converts ? 0 : 10);
    EXPECT_TRUE(Closed("PayPanel"));
    EXPECT_EQ(Label("Canvas/CurrencyBar/CoinCounter/Num").find('-'), std::string::npos);
    EXPECT_EQ(Label("Canvas/CurrencyBar/CoinCounter/Num"), std::to_string(Store().Coin()));
    EXPECT_EQ(fullToasts() - toldBefore, c.converts ? 0 : 1);
    // Refused at the offer, the shop is still open; otherwise the dialog (or its success panel) closed it.
    while (StackSize() > 0) BackAndSettle();
    EXPECT_TRUE(Closed("Store"));
  }
  // What the last refusal left is what is stored.
  Restart();
  Boot();
  EXPECT_EQ(Store().Coin(), kMax - 49);
  EXPECT_EQ(Store().Diamond(), 10);
}

TEST_F(Safekeeping, AStoredNegativeBalanceShowsZero) {
  Restart();
  platform::Prefs::SetString("Coin", DataManager::StoredBalance(-2147483599));
  Boot();
  EXPECT_EQ(Store().Coin(), 0);
  EXPECT_EQ(Label("Canvas/CurrencyBar/CoinCounter/Num"), "0");
}

TEST_F(Safekeeping, ADamagedPurchaseFileKeepsItsWholeRecordsUnlocked) {
  OpenTops();
  const std::string a = ToJson(**Store().BodyJson().TryGet(803)),
                    b = ToJson(**Store().BodyJson().TryGet(806));
  Restart();
  // Two whole records, then a write cut off in the third.
  ASSERT_TRUE(platform::Files::WriteAtomic(ItemFile(), "[" + a + "," + b + ",{\"dressupID\":80"));
  Boot();
  OpenTops();
  EXPECT_FALSE(CellOf(803)->locked());
  EXPECT_FALSE(CellOf(806)->locked());
  EXPECT_TRUE(CellOf(805)->locked());
  EXPECT_EQ(AsideCopies(), 1);

  // The new file holds them, so they stay unlocked after the next start too.
  Restart();
  Boot();
  OpenTops();
  EXPECT_FALSE(CellOf(803)->locked());
  EXPECT_FALSE(CellOf(806)->locked());
  EXPECT_EQ(AsideCopies(), 1);
}

}  // namespace
}  // namespace lumoria_test
