// The real game, killed at random moments while it buys items and trades diamonds, then started again:
// every purchase and trade is there whole or not at all. The worth of what the player has (coins, five
// per diamond as the first trade pays, and the price of every owned item) never changes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>

#include "data/BodyJsonObject.h"
#include "data/DataManager.h"
#include "data/JsonText.h"
#include "data/Purchase.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/io/settings.h"
#include "tests/support/kill_loop.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 120;
// Also the number of undisturbed runs, so that their timing is taken under the same load as the
// kills.
constexpr int kWorkers = 6;
constexpr int kStartCoins = 1000, kStartDiamonds = 1000;
constexpr int kCoinsPerDiamond = 5;  // the first trade: 10 diamonds for 50 coins

// From 1000 coins and 1000 diamonds, item 805 leaves 940 coins, item 806 leaves 985 diamonds, the
// trade gives 990 and 975, item 803 leaves 950 coins, and the second trade ends at 1000 coins and
// 965 diamonds. That is 5825 plus items worth 60, 75 and 40, the same 6000 as at the start.
const char* kScript = R"(wait 1.3
tap Canvas/ItemPanel/Tabs/Content/Tab_8/Button
frames 16
tap Canvas/ItemPanel/Grids/Panel_8/Content/Item805
frames 16
tap Canvas/PayPanel/Card/BuyButton
frames 16
key Escape
frames 16
tap Canvas/ItemPanel/Grids/Panel_8/Content/Item806
frames 16
tap Canvas/PayPanel/Card/BuyButton
frames 16
key Escape
frames 16
tap Canvas/CurrencyBar/ShopButton
frames 16
tap Canvas/Store/Tabs/Gold
frames 16
tap Canvas/Store/GoldContent/Offers/Offer0/ConvertButton
frames 16
tap Canvas/PayPanel/Card/BuyButton
frames 16
key Escape
frames 16
tap Canvas/ItemPanel/Grids/Panel_8/Content/Item803
frames 16
tap Canvas/PayPanel/Card/BuyButton
frames 16
key Escape
frames 16
tap Canvas/CurrencyBar/ShopButton
frames 16
tap Canvas/Store/GoldContent/Offers/Offer0/ConvertButton
frames 16
tap Canvas/PayPanel/Card/BuyButton
frames 16
quit
)";

// Balances start at -1, a value the final check rejects, so one that was never read cannot pass
// for a real one.
struct Holdings {
  int coins = -1, diamonds = -1;
  std::vector<int> items;
  bool pending = false;
};

void Seed(const std::string& dir) {
  std::lock_guard lock(testing_support::PrefsTurn());
  platform::Prefs::Open(dir + "/prefs.sqlite");
  platform::Prefs::SetString("Coin", DataManager::StoredBalance(kStartCoins));
  platform::Prefs::SetString("Diamond", DataManager::StoredBalance(kStartDiamonds));
  testing_support::SignedInToday();
  platform::Prefs::Close();
}

pid_t Spawn(const std::string& dataDir, const std::string& script) {
  return testing_support::SpawnGame(
      {"--headless", "--settings", LUMORIA_OFFLINE_SETTINGS, "--data-dir", dataDir, "--script", script});
}

Holdings Read(const std::string& dir) {
  Holdings h;
  {
    std::lock_guard lock(testing_support::PrefsTurn());
    platform::Prefs::Open(dir + "/prefs.sqlite");
    h.coins = testing_support::StoredBalanceOf("Coin");
    h.diamonds = testing_support::StoredBalanceOf("Diamond");
    h.pending = platform::Prefs::HasKey(Purchase::kPendingKey);
    platform::Prefs::Close();
  }
  if (auto text = platform::Files::Read(dir + "/BodyJsonSave/BodyItemSave.json"); text && !text->empty())
    for (const auto& r : ListFromJson<BodyJsonObject>(*text)) h.items.push_back(r->dressupID);
  return h;
}

struct Price {
  int amount;
  bool diamonds;
};

// Reads one JSON record per line. An unreadable catalogue gives an empty map, which the test's
// first assertion catches.
std::map<int, Price> Prices() {
  std::map<int, Price> prices;
  auto text = platform::Files::Read(std::string(LUMORIA_BUILD_DIR) + "/Resources/total_dressup.json");
  if (!text) return prices;
  for (const auto& r : RecordsFromLines<BodyJsonObject>(SplitLines(*text)))
    prices[r->dressupID] = {r->productPrice, r->isUnlock == 2};
  return prices;
}

// Counts everything in coins: item 806 at 15 diamonds adds 75. An item saved without being paid
// for raises the sum, and one paid for but not saved lowers it. An id outside the catalogue makes
// at() throw.
long long Worth(const Holdings& h, const std::map<int, Price>& prices) {
  long long worth = h.coins + static_cast<long long>(kCoinsPerDiamond) * h.diamonds;
  for (int id : h.items) {
    const Price p = prices.at(id);
    worth += p.diamonds ? kCoinsPerDiamond * p.amount : p.amount;
  }
  return worth;
}

TEST(KillLoop, EveryPurchaseAndTradeIsWholeOrAbsentAfterAKillAtAnyMoment) {
  platform::LogQuietStderr(true);
  platform::Settings::Load(LUMORIA_OFFLINE_SETTINGS);
  const auto prices = Prices();
  ASSERT_TRUE(prices.count(803) && prices.count(805) && prices.count(806));
  testing_support::TempDir root("killloop");
  const std::string buy = root.Write("buy.txt", kScript), quit = root.Write("quit.txt", "quit\n");
  const long long worth = kStartCoins + static_cast<long long>(kCoinsPerDiamond) * kStartDiamonds;

  // Runs left alone, as many at once as the loop runs (so under the same load): how long the script
  // takes, and that it buys what it should.
  std::vector<Holdings> wholes(kWorkers);
  std::vector<int> exits(kWorkers, -1);
  const auto span = testing_support::MedianSpanAtOnce(kWorkers, [&](int i) {
    const std::string whole = root.File("whole" + std::to_string(i));
    fs::create_directories(whole);
    Seed(whole);
    const auto begin = std::chrono::steady_clock::now();
    exits[i] = testing_support::WaitFor(Spawn(whole, buy));
    const auto took = std::chrono::steady_clock::now() - begin;
    wholes[i] = Read(whole);
    return took;
  });
  for (int i = 0; i < kWorkers; ++i) {
    ASSERT_EQ(exits[i], 0);
    ASSERT_EQ(wholes[i].items, (std::vector<int>{805, 806, 803}));
    ASSERT_EQ(Worth(wholes[i], prices), worth);
    ASSERT_LT(wholes[i].coins, kStartCoins + 100);  // the trades and purchases did happen
  }

  std::atomic<int> partial{0};
  testing_support::KillLoop loop;
  loop.runs = kRuns;
  loop.workers = kWorkers;
  loop.earliest = 0.05;
  loop.latest = 1.0;
  loop.name = "kill loop";
  loop.start = [&](const std::string& dir) {
    Seed(dir);
    return Spawn(dir, buy);
  };
  loop.check = [&](const std::string& dir, bool) -> std::string {
    // The next start finishes or drops what the kill left.
    const int restarted = testing_support::WaitFor(Spawn(dir, quit));
    const Holdings h = Read(dir);
    if (h.coins != kStartCoins || h.diamonds != kStartDiamonds) ++partial;
    const long long w = Worth(h, prices);
    if (restarted == 0 && !h.pending && h.coins >= 0 && h.diamonds >= 0 && w == worth) return "";
    return "coins " + std::to_string(h.coins) + ", diamonds " + std::to_string(h.diamonds) + ", " +
           std::to_string(h.items.size()) + " items, worth " + std::to_string(w) +
           (h.pending ? ", purchase left pending" : "");
  };
  const auto result = testing_support::RunKillLoop(loop, span, root.path());

  EXPECT_TRUE(result.broken.empty()) << result.Failures();
  // The kills really fell inside the runs, not all after them (how many depends on the machine's load).
  EXPECT_GT(result.cut, kRuns / 4);
  EXPECT_GT(partial.load(), kRuns / 10);
  std::cout << result.cut << " of " << kRuns << " runs killed mid-way, " << partial << " after some purchase"
            << std::endl;
}

}  // namespace
