// The one purchase path: record first, charge after, and the start-up that finishes what a kill cut short.
#include "data/Purchase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <stdexcept>

#include "data_fixture.h"

namespace {

using platform::Prefs;

// Every test starts with 100 coins and 20 diamonds, and the expected balances below count from
// there.
class PurchaseTest : public data_test::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    store().Coin(100);
    store().Diamond(20);
  }
  // Looks the instance up on each call, because the start-up test resets it halfway through.
  DataManager& store() { return DataManager::Instance(); }
  // An order for a bought item whose file write does what write says.
  PurchaseOrder Item(int id, int price, std::function<bool()> write) {
    PurchaseOrder order;
    order.price = price;
    order.kind = Purchase::kBodyItem;
    order.id = id;
    order.store = std::move(write);
    return order;
  }
  // Saves the item as already bought, standing in for a file write that finished before the kill.
  void Own(int id) {
    auto record = std::make_shared<BodyJsonObject>();
    record->dressupID = static_cast<std::int16_t>(id);
    JsonManager::WriteBodyBuyItem(record);
  }
};

TEST_F(PurchaseTest, TheRecordIsWrittenBeforeTheChargeAndAFailedWriteChargesNothing) {
  struct Case {
    const char* what;
    std::function<bool()> write;
    PurchaseResult result;
    int coins;
  };
  const Case cases[] = {
      {"written", [] { return true; }, PurchaseResult::Bought, 60},
      {"write says no", [] { return false; }, PurchaseResult::NotStored, 100},
      {"write throws", []() -> bool { throw SaveFileError("disk full"); }, PurchaseResult::NotStored, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first row leaves 60 coins, so the balance is put back for each row.
    store().Coin(100);
    // Stays at -1 if the write is never called, which the check for 100 below would catch.
    int chargedBeforeWrite = -1;
    PurchaseOrder order = Item(805, 40, [&] {
      chargedBeforeWrite = store().Coin();
      // The intent must already be saved while the write runs. A kill from here on then leaves
      // something for the next start to finish.
      EXPECT_TRUE(Prefs::HasKey(Purchase::kPendingKey));
      return c.write();
    });
    EXPECT_EQ(Purchase::Buy(order), c.result);
    EXPECT_EQ(chargedBeforeWrite, 100);
    EXPECT_EQ(store().Coin(), c.coins);
    // The intent is cleared after a failed write as well, so the next start has nothing left to
    // settle.
    EXPECT_FALSE(Prefs::HasKey(Purchase::kPendingKey));
  }
}

TEST_F(PurchaseTest, AShortBalanceTouchesNothing) {
  bool wrote = false;
  // The price is one coin more than the balance. The refusal comes before the write is called and
  // before an intent is saved.
  EXPECT_EQ(Purchase::Buy(Item(805, 101, [&] { return wrote = true; })), PurchaseResult::ShortBalance);
  EXPECT_FALSE(wrote);
  EXPECT_EQ(store().Coin(), 100);
  EXPECT_FALSE(Prefs::HasKey(Purchase::kPendingKey));
}

// This order has no file write; its coins and its grant are preference values that change together
// with the price.
TEST_F(PurchaseTest, ATradeAndAGrantLandWithTheChargeInOneGo) {
  PurchaseOrder trade;
  trade.currency = CoinType::Diamond;
  trade.price = 20;
  trade.coins = std::numeric_limits<int>::max() - 100;  // the 100 coins there are and these just fit
  trade.grant.SetInt("BodySavePrice", 100);
  EXPECT_EQ(Purchase::Buy(trade), PurchaseResult::Bought);
  EXPECT_EQ(store().Diamond(), 0);
  EXPECT_EQ(store().Coin(), std::numeric_limits<int>::max());
  EXPECT_EQ(Prefs::GetInt("BodySavePrice"), 100);

  // Coins that would not fit are refused whole: no charge, no coins, no grant.
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Full {
    int coins, granted;
    PurchaseResult result;
  };
  // The limit is on the sum. From kMax - 9, adding 10 would end one past the largest int and is
  // refused; from kMax - 10 it ends exactly on it and is bought.
  for (const Full& c : {Full{kMax, 1, PurchaseResult::PurseFull}, Full{kMax - 9, 10, PurchaseResult::PurseFull},
                        Full{1, kMax, PurchaseResult::PurseFull}, Full{kMax - 10, 10, PurchaseResult::Bought}}) {
    SCOPED_TRACE(c.coins);
    store().Coin(c.coins);
    store().Diamond(20);
    // Removes the value left by the previous purchase, so that finding the key afterwards proves
    // this row granted it.
    Prefs::DeleteKey("BodySavePrice");
    PurchaseOrder full;
    full.currency = CoinType::Diamond;
    full.price = 20;
    full.coins = c.granted;
    full.grant.SetInt("BodySavePrice", 150);
    EXPECT_EQ(Purchase::Buy(full), c.result);
    const bool bought = c.result == PurchaseResult::Bought;
    EXPECT_EQ(store().Coin(), bought ? kMax : c.coins);
    EXPECT_EQ(store().Diamond(), bought ? 0 : 20);
    EXPECT_EQ(Prefs::HasKey("BodySavePrice"), bought);
  }

  // An order may carry a file write or a grant, not both, and a kind must be a registered one.
  // Either mistake throws before an intent is left behind.
  PurchaseOrder both = Item(805, 1, [] { return true; });
  both.grant.SetInt("x", 1);
  EXPECT_THROW(Purchase::Buy(both), std::logic_error);
  PurchaseOrder unknown = Item(805, 1, [] { return true; });
  unknown.kind = "Unregistered";
  EXPECT_THROW(Purchase::Buy(unknown), std::logic_error);
  EXPECT_FALSE(Prefs::HasKey(Purchase::kPendingKey));
}

// What a kill leaves between the intent and the charge, finished at the next start.
TEST_F(PurchaseTest, TheStartUpChargesAStoredPurchaseAndDropsAnUnstoredOne) {
  struct Case {
    const char* what;
    std::string intent;
    bool owned;
    int coins, diamonds;
  };
  // The intent reads kind, id, currency, price, with 0 for coins and 1 for diamonds. "BodyItem 806
  // 1 15" takes 15 of the 20 diamonds and leaves 5.
  const Case cases[] = {
      {"stored item", "BodyItem 805 0 40", true, 60, 20},
      {"stored diamond item", "BodyItem 806 1 15", true, 100, 5},
      {"item never stored", "BodyItem 805 0 40", false, 100, 20},
      {"unknown kind", "Poster 1 0 40", true, 100, 20},
      {"unreadable", "BodyItem x", true, 100, 20},
      {"negative price", "BodyItem 805 0 -40", true, 100, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears preferences, save files and the instance, so no row sees what an earlier one owned or
    // spent.
    Prefs::DeleteAll();
    std::filesystem::remove_all(JsonManager::JsonSavePath());
    DataManager::ResetInstance();
    store().Coin(100);
    store().Diamond(20);
    // The malformed rows own item 805 as well, so their unchanged balance comes from the intent
    // being rejected and not from a missing item.
    if (c.owned) Own(c.intent.find("806") != std::string::npos ? 806 : 805);
    Prefs::SetString(Purchase::kPendingKey, c.intent);
    // Drops the instance before finishing the purchase, as a new start of the game would.
    DataManager::ResetInstance();
    Purchase::CompletePending();
    EXPECT_EQ(store().Coin(), c.coins);
    EXPECT_EQ(store().Diamond(), c.diamonds);
    EXPECT_FALSE(Prefs::HasKey(Purchase::kPendingKey));
    // Once only.
    Purchase::CompletePending();
    // The first call removed the intent, so the second finds none; a repeated charge would take
    // the first row from 60 to 20.
    EXPECT_EQ(store().Coin(), c.coins);
  }
}

}  // namespace
