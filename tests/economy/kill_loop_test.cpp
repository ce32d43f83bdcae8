// The real game, killed at random moments while it buys items and trades diamonds, then started again:
// every purchase and trade is there whole or not at all. The worth of what the player has (coins, five
// per diamond as the first trade pays, and the price of every owned item) never changes.
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "data/BodyJsonObject.h"
#include "data/DataManager.h"
#include "data/Encryption.h"
#include "data/JsonText.h"
#include "data/Purchase.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/io/settings.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 120;
constexpr int kWorkers = 6;
constexpr int kStartCoins = 1000, kStartDiamonds = 1000;
constexpr int kCoinsPerDiamond = 5;  // the first trade: 10 diamonds for 50 coins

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

pid_t Spawn(const std::string& dataDir, const std::string& script) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args{LUMORIA_BINARY, "--headless", "--settings", LUMORIA_OFFLINE_SETTINGS,
                                "--data-dir", dataDir, "--script", script};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int WaitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// Prefs is one store per process: the workers take turns with it.
std::mutex g_prefs;

struct Holdings {
  int coins = -1, diamonds = -1;
  std::vector<int> items;
  bool pending = false;
};

int Balance(const std::string& key) {
  return std::stoi(Encry::Encryption::Decode(platform::Prefs::GetString(key), DataManager::CurrencyKey()));
}

void Seed(const std::string& dir) {
  std::lock_guard lock(g_prefs);
  platform::Prefs::Open(dir + "/prefs.sqlite");
  platform::Prefs::SetString("Coin", DataManager::StoredBalance(kStartCoins));
  platform::Prefs::SetString("Diamond", DataManager::StoredBalance(kStartDiamonds));
  // Signed in today already: the daily calendar stays shut and no day is asked of the time service.
  platform::Prefs::SetInt("SignIn", 0);
  platform::Prefs::SetString("SingIntime", "9999-12-31T23:59:59");
  platform::Prefs::Close();
}

Holdings Read(const std::string& dir) {
  Holdings h;
  {
    std::lock_guard lock(g_prefs);
    platform::Prefs::Open(dir + "/prefs.sqlite");
    h.coins = Balance("Coin");
    h.diamonds = Balance("Diamond");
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

std::map<int, Price> Prices() {
  std::map<int, Price> prices;
  auto text = platform::Files::Read(std::string(LUMORIA_BUILD_DIR) + "/Resources/total_dressup.json");
  if (!text) return prices;
  for (const auto& r : RecordsFromLines<BodyJsonObject>(SplitLines(*text)))
    prices[r->dressupID] = {r->productPrice, r->isUnlock == 2};
  return prices;
}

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
  std::vector<std::chrono::steady_clock::duration> spans(kWorkers);
  std::vector<Holdings> wholes(kWorkers);
  std::vector<int> exits(kWorkers, -1);
  {
    std::vector<std::thread> calibration;
    for (int i = 0; i < kWorkers; ++i)
      calibration.emplace_back([&, i] {
        const std::string whole = root.File("whole" + std::to_string(i));
        fs::create_directories(whole);
        Seed(whole);
        const auto begin = std::chrono::steady_clock::now();
        exits[i] = WaitFor(Spawn(whole, buy));
        spans[i] = std::chrono::steady_clock::now() - begin;
        wholes[i] = Read(whole);
      });
    for (auto& t : calibration) t.join();
  }
  for (int i = 0; i < kWorkers; ++i) {
    ASSERT_EQ(exits[i], 0);
    ASSERT_EQ(wholes[i].items, (std::vector<int>{805, 806, 803}));
    ASSERT_EQ(Worth(wholes[i], prices), worth);
    ASSERT_LT(wholes[i].coins, kStartCoins + 100);  // the trades and purchases did happen
  }
  std::sort(spans.begin(), spans.end());
  const auto span = spans[kWorkers / 2];

  // LUMORIA_KILL_SEED replays a run that failed.
  const char* given = std::getenv("LUMORIA_KILL_SEED");
  const unsigned seed = given ? unsigned(std::stoul(given)) : std::random_device{}();
  std::cout << "kill loop seed " << seed << std::endl;
  RecordProperty("seed", std::to_string(seed));
  std::atomic<int> next{0}, cut{0}, partial{0};
  std::mutex failures;
  std::vector<std::string> broken;
  auto worker = [&] {
    for (int run; (run = next++) < kRuns;) {
      std::mt19937 rng(seed + unsigned(run));
      const auto at = std::chrono::duration_cast<std::chrono::microseconds>(span) *
                      std::uniform_real_distribution<double>(0.05, 1.0)(rng);
      const std::string dir = root.File("run" + std::to_string(run));
      fs::create_directories(dir);
      Seed(dir);
      const pid_t child = Spawn(dir, buy);
      if (child < 0) {
        std::lock_guard lock(failures);
        broken.push_back("run " + std::to_string(run) + ": cannot start the game");
        continue;
      }
      std::this_thread::sleep_for(at);
      kill(child, SIGKILL);
      if (WIFSIGNALED(WaitFor(child))) ++cut;
      // The next start finishes or drops what the kill left.
      const int restarted = WaitFor(Spawn(dir, quit));
      const Holdings h = Read(dir);
      if (h.coins != kStartCoins || h.diamonds != kStartDiamonds) ++partial;
      const long long w = Worth(h, prices);
      if (restarted != 0 || h.pending || h.coins < 0 || h.diamonds < 0 || w != worth) {
        std::lock_guard lock(failures);
        broken.push_back("run " + std::to_string(run) + ": coins " + std::to_string(h.coins) + ", diamonds " +
                         std::to_string(h.diamonds) + ", " + std::to_string(h.items.size()) +
                         " items, worth " + std::to_string(w) + (h.pending ? ", purchase left pending" : ""));
      }
      fs::remove_all(dir);
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < kWorkers; ++i) threads.emplace_back(worker);
  for (auto& t : threads) t.join();

  EXPECT_TRUE(broken.empty()) << "seed " << seed << ":\n"
                              << [&] {
                                   std::string all;
                                   for (auto& b : broken) all += b + "\n";
                                   return all;
                                 }();
  // The kills really fell inside the runs, not all after them (how many depends on the machine's load).
  EXPECT_GT(cut.load(), kRuns / 4);
  EXPECT_GT(partial.load(), kRuns / 10);
  std::cout << cut << " of " << kRuns << " runs killed mid-way, " << partial << " after some purchase"
            << std::endl;
}

}  // namespace
