// Attribution events (retention, play time, clicks, videos), the once rules and the sinks that fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

#include "services/AFSDK.h"
#include "shell/screen/FireBasemgr.h"
#include "tests/services/ads_fixture.h"

namespace lumoria_test {
namespace {

using namespace std::chrono_literals;
using Clock = AFSDK::Clock;

// Two clocks are at work: Advance() moves the game's time for delays and minutes, while now is the
// calendar time behind AFSDK::utcNow and changes only when a test changes it.
class Attribution : public AdsScreen {
 protected:
  void SetUp() override {
    AdsScreen::SetUp();
    AFSDK::utcNow = [this] { return now; };
  }
  void TearDown() override {
    // The function captures this fixture and has to go before the fixture does.
    AFSDK::utcNow = nullptr;
    AdsScreen::TearDown();
  }
  // A launch that lives past the retention check.
  void Launch() {
    Restart();
    Boot();
    Advance(AFSDK::kStartDelay);
  }
  Clock::time_point now = Clock::time_point{} + std::chrono::sys_days{std::chrono::December / 24 / 2026}.time_since_epoch() + 9h;
};

TEST_F(Attribution, TheSecondLaunchOfTheFirstDayIsDayOne) {
  Launch();
  EXPECT_EQ(platform::Prefs::GetString(AFSDK::kFirstLogin), "2026-12-24T09:00:00Z");
  EXPECT_EQ(Tracked("day_1_start"), 0) << "the first run itself sends nothing";
  // Three hours later is still within the first 24, so the second launch counts as day 1. The
  // first launch only stored the time that this is measured from.
  now += 3h;
  Launch();
  EXPECT_EQ(Tracked("day_1_start"), 1);
  EXPECT_EQ(platform::Prefs::GetString(AFSDK::kLastLogin), "2026-12-24T12:00:00Z");
}

TEST_F(Attribution, ALaunchDaysLaterSendsItsDayUpToTheSeventh) {
  struct Case {
    std::chrono::hours later;
    const char* event;  // nullptr: none
  };
  // The day is the number of full 24-hour spans since the first login, plus one: 50 hours hold
  // two, giving day 3, and 6 days 23 hours hold six, giving day 7. Counting calendar dates would
  // make that second case day 8. Seven full days are already past the last event.
  const Case cases[] = {{50h, "day_3_start"}, {6 * 24h + 23h, "day_7_start"}, {7 * 24h, nullptr}, {400 * 24h, nullptr}};
  const Clock::time_point first = now;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.later.count());
    // Each case needs a clean sink and clean preferences, since events already sent and their once
    // marks would spoil the next count. The stored logins then make the launch a return and not a
    // first run.
    std::filesystem::remove(platform::AnalyticsFile("attribution"));
    platform::Prefs::DeleteAll();
    platform::Prefs::SetInt("SignIn", 0);
    platform::Prefs::SetString("SingIntime", "9999-12-31T23:59:59");
    platform::Prefs::SetString(AFSDK::kFirstLogin, AFSDK::FormatUtc(first));
    platform::Prefs::SetString(AFSDK::kLastLogin, AFSDK::FormatUtc(first));
    now = first + c.later;
    Launch();
    // All the names up to day 8 are checked, so a launch that sent a second day's event as well
    // would fail.
    for (int day = 1; day <= 8; ++day) {
      const std::string name = "day_" + std::to_string(day) + "_start";
      EXPECT_EQ(Tracked(name), c.event && name == c.event ? 1 : 0) << name;
    }
  }
}

TEST_F(Attribution, PlayTimeLevelsAfterOneAndFiveMinutes) {
  Launch();
  Advance(AFSDK::kMinute);
  EXPECT_EQ(Tracked("af_level_achieved"), 1);
  EXPECT_EQ(LastParams("af_level_achieved"), R"({"af_level":"1"})");
  EXPECT_EQ(Tracked("time_level_1"), 1);
  // Time moves on one minute per step, and the total of 5 reaches the second level.
  for (int minute = 2; minute <= 5; ++minute) Advance(AFSDK::kMinute);
  EXPECT_EQ(platform::Prefs::GetInt(AFSDK::kTotalMins), 5);
  EXPECT_EQ(Tracked("time_level_2"), 1);
  EXPECT_EQ(Tracked("af_level_achieved"), 1) << "the level event goes out once per installation";
  // Minutes carry over to the next run.
  Launch();
  // The third level comes at a total of 10 minutes, which these five reach only if the stored 5
  // were kept.
  for (int minute = 6; minute <= 10; ++minute) Advance(AFSDK::kMinute);
  EXPECT_EQ(Tracked("time_level_3"), 1);
}

TEST_F(Attribution, TheTenthBannerClickReachesLevelFour) {
  Boot();
  Ready();
  // The tap makes 9 into 10, which reaches level 4. The later tap makes 11, which sends the plain
  // click but no level.
  platform::Prefs::SetInt("banner_click_count", 9);
  const std::string banner = "AdCanvas/Banner";
  Tap(banner);
  Frames(1);
  EXPECT_EQ(Tracked("banner_click"), 1);
  EXPECT_EQ(Tracked("banner_click_level_4"), 1);
  Key("Escape");  // the advert opened the shop
  Tap(banner);
  Frames(1);
  EXPECT_EQ(Tracked("banner_click"), 2);
  EXPECT_EQ(Tracked("banner_click_level_4"), 1);
  EXPECT_EQ(Tracked("banner_click_level_5"), 0);
  EXPECT_EQ(platform::Prefs::GetInt("banner_click_count"), 11);
  // A counter at the largest number stays there.
  platform::Prefs::SetInt("banner_click_count", std::numeric_limits<int>::max());
  // Adding one here would overflow the int, so the counter has to stay as it is.
  AFSDK::instance->ClickAds(AFSDK::AdsType::banner_click);
  EXPECT_EQ(platform::Prefs::GetInt("banner_click_count"), std::numeric_limits<int>::max());
}

TEST_F(Attribution, AVideosImputedValueIsWrittenAsItsHundredths) {
  Boot();
  // The value is the new count divided by 100, without trailing zeros: 9 becomes 10 and is written
  // 0.1, and 99 becomes 100 and is written 1.
  for (const auto& [before, text] : std::vector<std::pair<int, std::string>>{
           {2, "0.03"}, {9, "0.1"}, {28, "0.29"}, {99, "1"}, {122, "1.23"}}) {
    platform::Prefs::SetInt(AFSDK::kRewardAdsCount, before);
    AFSDK::instance->WatchRewardAdsFinish();
    EXPECT_EQ(LastParams("rewardAdsPersonalValue"), R"({"imputedValue":")" + text + R"("})") << before + 1;
  }
}

TEST_F(Attribution, TheFifthVideoIsANewUsersOnlyOnTheFirstDay) {
  struct Case {
    std::chrono::hours sinceFirst;
    int newUser;
  };
  Boot();
  // Two hours after the first run is still the first day, and 48 hours is not. With -2 hours the
  // first login lies ahead of now, as after a clock set back, and that does not count as a new
  // user either.
  for (const Case c : {Case{2h, 1}, Case{48h, 0}, Case{-2h, 0}}) {
    SCOPED_TRACE(c.sinceFirst.count());
    std::filesystem::remove(platform::AnalyticsFile("attribution"));
    platform::Prefs::DeleteKey("appsflyer_new_user_ads_5");
    platform::Prefs::SetString(AFSDK::kFirstLogin, AFSDK::FormatUtc(now - c.sinceFirst));
    // Four stored videos make the next one the fifth. The once mark was deleted above, or the
    // first case would silence the others.
    platform::Prefs::SetInt(AFSDK::kRewardAdsCount, 4);
    AFSDK::instance->WatchRewardAdsFinish();
    EXPECT_EQ(LastParams("rewardAdsPersonalValue"), R"({"imputedValue":"0.05"})");
    EXPECT_EQ(Tracked("new_user_ads_5"), c.newUser);
  }
  // Before the first retention check there is no first run to measure from.
  platform::Prefs::DeleteKey(AFSDK::kFirstLogin);
  platform::Prefs::DeleteKey("appsflyer_new_user_ads_5");
  platform::Prefs::SetInt(AFSDK::kRewardAdsCount, 4);
  AFSDK::instance->WatchRewardAdsFinish();
  EXPECT_EQ(Tracked("new_user_ads_5"), 0);
}

// A sink that cannot be written (a folder in the file's place) loses no once-only event.
TEST_F(Attribution, AFailedWriteKeepsTheOnceAllowance) {
  Boot();
  for (const char* sink : {"events", "attribution"}) {
    std::filesystem::remove(platform::AnalyticsFile(sink));
    // A folder cannot be opened as a file for writing, so both sinks fail.
    std::filesystem::create_directories(platform::AnalyticsFile(sink));
  }
  FireBasemgr::Instance().FirebaseEvnet("Once_Test", FireBaseEventType::Once);
  AFSDK::instance->TicketAdFinished();
  // The marks may be set only after a successful write. Set earlier, they would block the event
  // for good although nothing was written.
  EXPECT_FALSE(platform::Prefs::HasKey("Once_Test"));
  EXPECT_FALSE(platform::Prefs::HasKey("ticketAd"));
  EXPECT_FALSE(platform::Prefs::HasKey("appsflyer_ticket_ad"));
  for (const char* sink : {"events", "attribution"}) std::filesystem::remove(platform::AnalyticsFile(sink));
  for (int i = 0; i < 3; ++i) {
    FireBasemgr::Instance().FirebaseEvnet("Once_Test", FireBaseEventType::Once);
    AFSDK::instance->TicketAdFinished();
  }
  // Three calls of each follow the failure: the Once type lets two lines through, while the ticket
  // event goes out a single time.
  EXPECT_EQ(Logged("Once_Test"), 2);
  EXPECT_EQ(Tracked("ticket_ad"), 1);
  EXPECT_EQ(platform::Prefs::GetInt("ticketAd"), 1);
}

TEST_F(Attribution, StartUpSetsTheServicesUpWithoutTheKeyInTheSink) {
  Boot();
  // The whole parameter string is compared, so a key value added to it would fail here.
  // developerKeySet tells only that a key is set.
  EXPECT_EQ(LastParams("init"),
            R"({"appId":"com.quarrow.offline.game.dressup","collectAndroidId":"false","collectIMEI":"false","developerKeySet":"true"})");
  EXPECT_EQ(Sent("social", "activateApp"), 1);
}

}  // namespace
}  // namespace lumoria_test
