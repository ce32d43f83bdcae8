// The economy over weeks of play: a modelled daily player signs in on the calendar (with its double
// video), watches the coin video up to the daily cap, and hands in one styling challenge a day at a
// realistic mix of stars. They afford every coin item of the shop in about a week and every diamond
// item in about three weeks. The figures are printed for the record.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "data/ConstNumber.h"
#include "dressup/StyleChallenge.h"
#include "services/Upltvmgr.h"
#include "signin/NetQiandao.h"

namespace {

struct Prices {
  int coinItems = 0, coins = 0, diamondItems = 0, diamonds = 0;
};

// Every locked item the grids sell (the ones shown only through suits come with their suit).
Prices ShopPrices() {
  std::ifstream in(std::string(LUMORIA_SOURCE_DIR) + "/assets/Resources/total_dressup.json");
  std::stringstream text;
  text << in.rdbuf();
  Prices p;
  for (const auto& r : nlohmann::json::parse(text.str())) {
    if (r.at("isShowStore").get<int>() != 1) continue;
    const int unlock = r.at("isUnlock").get<int>(), price = r.at("productPrice").get<int>();
    if (unlock == 0) {
      ++p.coinItems;
      p.coins += price;
    } else if (unlock == 2) {
      ++p.diamondItems;
      p.diamonds += price;
    }
  }
  return p;
}

struct Player {
  int videosADay;              // rewarded videos watched, the calendar's double among them
  std::vector<int> weekStars;  // the challenge's stars, day by day
  bool challenge = true;
};

struct Outcome {
  int coinDay = 0, diamondDay = 0;  // the day (from 1) each total is reached; 0: not in 120 days
  long long coinsAWeek = 0, diamondsAWeek = 0, challengeCoinsAWeek = 0, challengeDiamondsAWeek = 0;
};

Outcome Play(const Player& player, const Prices& prices) {
  Outcome out;
  long long coins = 0, diamonds = 0;
  const int videos = std::min(player.videosADay, Upltvmgr::kDailyVideos);
  for (int day = 0; day < 120; ++day) {
    const int index = day % NetQiandao::kDays;
    const bool coinDay = NetQiandao::Award(index) > 10;
    long long c = 0, d = 0;
    (coinDay ? c : d) += NetQiandao::Paid(index);
    if (videos > 0) c += NetQiandao::DoubleCoins(index);
    c += (videos - 1 > 0 ? videos - 1 : 0) * ConstNumber::awardCoin;
    long long cc = 0, cd = 0;
    if (player.challenge) {
      const auto pay = dressup::PayFor(player.weekStars[day % player.weekStars.size()]);
      cc = pay.coins;
      cd = pay.diamonds;
    }
    coins += c + cc;
    diamonds += d + cd;
    if (day < 7) {
      out.coinsAWeek += c + cc;
      out.diamondsAWeek += d + cd;
      out.challengeCoinsAWeek += cc;
      out.challengeDiamondsAWeek += cd;
    }
    if (!out.coinDay && coins >= prices.coins) out.coinDay = day + 1;
    if (!out.diamondDay && diamonds >= prices.diamonds) out.diamondDay = day + 1;
  }
  return out;
}

double Average(const std::vector<int>& stars) {
  double sum = 0;
  for (int s : stars) sum += s;
  return sum / double(stars.size());
}

TEST(EconomySimulation, ADailyPlayerAffordsTheCoinShopInAWeekAndTheDiamondShopInThreeWeeks) {
  const Prices prices = ShopPrices();
  ASSERT_GT(prices.coins, 0);
  ASSERT_GT(prices.diamonds, 0);
  // A realistic week of challenges: mostly three and four stars, two five-star days.
  const std::vector<int> week{3, 4, 5, 3, 4, 5, 3};
  const Player daily{Upltvmgr::kDailyVideos, week};
  const Outcome o = Play(daily, prices);

  std::printf("shop: %d coin items for %d coins, %d diamond items for %d diamonds\n", prices.coinItems,
              prices.coins, prices.diamondItems, prices.diamonds);
  auto line = [](const char* who, const Outcome& r) {
    std::printf(
        "%-44s coins/week %5lld (challenge %4lld)  diamonds/week %4lld (challenge %3lld)  "
        "coin shop on day %3d  diamond shop on day %3d\n",
        who, r.coinsAWeek, r.challengeCoinsAWeek, r.diamondsAWeek, r.challengeDiamondsAWeek, r.coinDay,
        r.diamondDay);
  };
  std::printf("challenge stars a week: 3 4 5 3 4 5 3 (average %.2f)\n", Average(week));
  line("daily, videos to the cap, challenge", o);
  line("daily, half the videos, challenge", Play({Upltvmgr::kDailyVideos / 2, week}, prices));
  line("daily, videos to the cap, all three stars", Play({Upltvmgr::kDailyVideos, {3}}, prices));
  line("daily, videos to the cap, no challenge", Play({Upltvmgr::kDailyVideos, week, false}, prices));
  line("daily, calendar only, no challenge", Play({0, week, false}, prices));

  EXPECT_GE(o.coinDay, 5) << "the coin shop is not given away";
  EXPECT_LE(o.coinDay, 8) << "every coin item within about a week";
  EXPECT_GE(o.diamondDay, 18) << "the diamond shop stays a goal";
  EXPECT_LE(o.diamondDay, 23) << "every diamond item within about three weeks";
  // Without the challenge diamonds come only from the calendar: the wall it takes down.
  const Outcome without = Play({Upltvmgr::kDailyVideos, week, false}, prices);
  EXPECT_GT(without.diamondDay, 28);
  // Stars matter: a player at three stars gets there, later.
  const Outcome plain = Play({Upltvmgr::kDailyVideos, {3}}, prices);
  EXPECT_GT(plain.coinDay, o.coinDay);
  EXPECT_GT(plain.diamondDay, o.diamondDay);
}

}  // namespace
