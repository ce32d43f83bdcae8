/*
 * Turns play milestones into attribution events and keeps the counts behind them in the
 * preferences store. Start sets up the tracker, then after a delay runs the retention check once
 * and begins the one-minute tick; the advert and purchase methods are called as those things
 * happen. Events go out through SendEvent, which marks a one-time event as sent only after a
 * successful write. Levels are matched on exact counts, so the counters have to move in steps of
 * one. The new-user advert event measures from the first login that Remain stores.
 */
#include "services/AFSDK.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/device/analytics.h"
#include "platform/io/prefs.h"
#include "platform/io/settings.h"

using namespace platform;

AFSDK* AFSDK::instance = nullptr;

namespace {

const std::map<std::string, std::string> kUp{{"up", "1"}};

// Minutes of play that reach a level, level 1 first.
constexpr std::array<int, 30> kMinuteLevels{1,    5,    10,   15,    20,    30,    40,    60,    120,   300,
                                            600,  900,  1200, 1500,  1800,  2400,  3000,  3600,  4200,  5400,
                                            6600, 7800, 9000, 12000, 15000, 18000, 21000, 24000, 27000, 30000};
// Clicks of one kind that reach a level, level 1 first.
constexpr std::array<int, 10> kClickLevels{1, 3, 5, 10, 20, 50, 100, 200, 500, 1000};

// Matches the exact threshold only, so a level is found at the one count that reaches it: 15 in
// the minute table gives level 4, while 16 gives 0, which callers read as no new level.
template <std::size_t N>
int LevelOf(const std::array<int, N>& table, int value) {
  for (std::size_t i = 0; i < N; ++i)
    if (table[i] == value) return int(i) + 1;
  return 0;
}

// A stored counter plus one; a counter at the largest number stays there.
int Bumped(const std::string& key) {
  const int n = Prefs::GetInt(key, 0);
  // A negative stored count restarts at 1 instead of climbing back through zero.
  const int next = n == std::numeric_limits<int>::max() ? n : (n < 0 ? 1 : n + 1);
  Prefs::SetInt(key, next);
  return next;
}

// Hundredths of a count as a float in its shortest decimal text: 0.1 after the tenth video, never the
// binary neighbour "0.09999999" that multiplying by 0.01 lands on.
std::string Hundredths(int count) {
  char buf[32];
  const float value = float(count) / 100.0f;
#ifdef __EMSCRIPTEN__
  // The browser's library has no floating-point to_chars: the fewest digits that read back the same.
  for (int digits = 1; digits <= 9; ++digits) {
    // Nine significant digits are enough to bring back any float, so the loop ends on a matching
    // text. For count 10 the first pass already prints "0.1", which reads back equal.
    std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  return buf;
#else
  // to_chars writes no terminating zero, so the string is built from the range it returns.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc{} ? std::string(buf, end) : std::string("0");
#endif
}

}  // namespace

AFSDK::~AFSDK() {
  // A newer instance may already have taken the pointer, and it must stay in place then.
  if (instance == this) instance = nullptr;
}

AFSDK::Clock::time_point AFSDK::Now() {
  return utcNow ? utcNow() : Clock::now();
}

std::string AFSDK::FormatUtc(Clock::time_point t) {
  using namespace std::chrono;
  // floor rounds towards the earlier second and day even before 1970, so the time of day left over
  // is not negative.
  const auto secs = floor<seconds>(t);
  const auto day = floor<days>(secs);
  const year_month_day ymd{day};
  const hh_mm_ss hms{secs - day};
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(ymd.year()), unsigned(ymd.month()),
                unsigned(ymd.day()), int(hms.hours().count()), int(hms.minutes().count()),
                int(hms.seconds().count()));
  return buf;
}

std::optional<AFSDK::Clock::time_point> AFSDK::ParseUtc(const std::string& text) {
  using namespace std::chrono;
  int y, mo, d, h, mi, s;
  char z = 0;
  int used = 0;
  // %n stores the characters consumed and is not counted in the 7 conversions. The %2d fields also
  // accept a sign or leading spaces, which is why negative values are checked below.
  if (text.size() != 20 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &y, &mo, &d, &h, &mi, &s, &z, &used) != 7 ||
      used != 20 || z != 'Z')
    return std::nullopt;
  const year_month_day ymd{year{y}, month(unsigned(mo)), day(unsigned(d))};
  if (!ymd.ok() || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return std::nullopt;
  return time_point_cast<Clock::duration>(sys_days{ymd} + hours{h} + minutes{mi} + seconds{s});
}

void AFSDK::Start() {
  instance = this;
  Attribution::SetDeveloperKey(Settings::Text("attributionDevKey"));
  Attribution::SetCollectIMEI(false);
  Attribution::SetCollectAndroidId(false);
  Attribution::SetAppId(Settings::Text("applicationId"));
  Attribution::Init();
  // Remain runs before the first tick, so a first login is stored by then. The first minute is
  // counted 65 seconds after Start.
  Invoke("Remain", kStartDelay, [this] {
    Remain();
    InvokeRepeating("Timer", kMinute, kMinute, [this] { Timer(); });
  });
}

bool AFSDK::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& dic,
                      bool repeatSend) {
  const std::string marker = "appsflyer_" + eventName;
  // False means either sent before or not written.
  if (!repeatSend && Prefs::HasKey(marker)) return false;
  // The marker only follows a written event, so a failed write is tried again next time.
  if (!Attribution::TrackEvent(eventName, dic)) return false;
  if (!repeatSend) Prefs::SetInt(marker, 1);
  return true;
}

void AFSDK::Remain() {
  const Clock::time_point nowTime = Now();
  const std::string now = FormatUtc(nowTime);
  std::string last = Prefs::GetString(kLastLogin);
  if (last.empty()) {
    Prefs::SetString(kFirstLogin, now);
    // On the very first run this makes last equal now, so the block below is skipped and no
    // retention event goes out.
    last = now;
  }
  if (last != now) {
    if (auto first = ParseUtc(Prefs::GetString(kFirstLogin))) {
      // Taken as an absolute span, so a clock set back before the first login still gives a day
      // number of zero or more.
      const auto apart = nowTime > *first ? nowTime - *first : *first - nowTime;
      // Whole spans of 24 hours, not calendar days: 47 hours after the first login gives 1 and
      // sends day_2_start.
      const auto days = std::chrono::duration_cast<std::chrono::days>(apart).count();
      if (days <= 6) SendEvent("day_" + std::to_string(days + 1) + "_start", kUp, false);
    }
    last = now;
  }
  Prefs::SetString(kLastLogin, last);
}

void AFSDK::Timer() {
  // Zero means nothing has been loaded yet; after the first tick the count in memory is the one
  // that goes on.
  if (totalMins == 0) totalMins = Prefs::GetInt(kTotalMins, 0);
  if (totalMins < std::numeric_limits<std::int32_t>::max()) totalMins = totalMins < 0 ? 1 : totalMins + 1;
  Prefs::SetInt(kTotalMins, totalMins);
  if (const int level = LevelOf(kMinuteLevels, totalMins)) {
    TotalOnlineTime_1(level);
    TotalOnlineTime_2(level);
  }
}

void AFSDK::TotalOnlineTime_1(int value) {
  SendEvent("af_level_achieved", {{"af_level", std::to_string(value)}}, false);
}

void AFSDK::TotalOnlineTime_2(int value) {
  SendEvent("time_level_" + std::to_string(value), kUp, false);
}

void AFSDK::ClickAds(AdsType type) {
  SendEvent(EnumName(type), kUp, true);
  ClickAdsLevel(type);
}

void AFSDK::ClickAdsLevel(AdsType type) {
  const std::string name = EnumName(type);
  // The counter moves on each click, level or not. The twentieth click of a kind is level 5.
  if (const int level = LevelOf(kClickLevels, Bumped(name + "_count")))
    SendEvent(name + "_level_" + std::to_string(level), kUp, false);
}

void AFSDK::WatchRewardAdsFinish() {
  // The value sent is the running total, not the worth of this one video: the third video sends
  // 0.03.
  const int count = Bumped(kRewardAdsCount);
  SendEvent("rewardAdsPersonalValue", {{"imputedValue", Hundredths(count)}}, true);
  NewUserWatchRewardAdsCount(count);
}

void AFSDK::NewUserWatchRewardAdsCount(int adsCount) {
  if (adsCount != 5 && adsCount != 10) return;
  // Before the first retention check there is no first run to measure from.
  auto first = ParseUtc(Prefs::GetString(kFirstLogin));
  if (!first) return;
  const auto since = Now() - *first;
  // Exactly 24 hours still counts as new; a clock set back before the first login does not.
  if (since < Clock::duration::zero() || since > std::chrono::hours{24}) return;
  SendEvent("new_user_ads_" + std::to_string(adsCount), kUp, false);
}

void AFSDK::TicketAdFinished() {
  if (Prefs::HasKey("ticketAd")) return;
  // The key is set only once the event is written, so a failed send is tried again at the next
  // call.
  if (SendEvent("ticket_ad", kUp, false)) Prefs::SetInt("ticketAd", 1);
}

void AFSDK::Sub() {
  if (Prefs::HasKey("sub")) return;
  if (SendEvent("sub", kUp, false)) Prefs::SetInt("sub", 1);
}
