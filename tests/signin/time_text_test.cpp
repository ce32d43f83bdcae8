// The time service's reply, local dates across daylight saving, and the stored date form.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "signin/NetQiandao.h"
#include "signin/SignInTime.h"

namespace lumoria_test {
namespace {

using namespace std::chrono;
using signin::DateTime;

std::int64_t Millis(year_month_day day, int hour = 0, int minute = 0) {
  return duration_cast<milliseconds>((sys_days{day} + hours{hour} + minutes{minute}).time_since_epoch()).count();
}

struct ReplyCase {
  std::string reply;
  std::optional<std::int64_t> millis;
};

TEST(TimeReply, TakesOnlyTwoCharactersAndADatedNumber) {
  const std::int64_t noon = Millis(2026y / 12 / 24, 12);
  const std::string n = std::to_string(noon);
  const ReplyCase cases[] = {
      {"t=" + n, noon},
      {"  t=" + n + "\r\n", noon},  // blanks around it are trimmed
      {"ab" + n, noon},
      {"\xE6\x97\xB6\xE9\x97\xB4" + n, noon},  // two wide characters
      {"t=0" + n, noon},                         // 16 digits, a leading zero
      {"t=" + std::to_string(Millis(2020y / 1 / 1)), Millis(2020y / 1 / 1)},
      {"t=" + std::to_string(Millis(2101y / 1 / 1) - 1), Millis(2101y / 1 / 1) - 1},
      {"", std::nullopt},
      {" \t\r\n", std::nullopt},
      {"t", std::nullopt},   // one character
      {"t=", std::nullopt},  // no digits
      {"t=" + std::to_string(Millis(2019y / 12 / 31, 23, 59)), std::nullopt},
      {"t=" + std::to_string(Millis(2101y / 1 / 1)), std::nullopt},
      {"t=0000" + n, std::nullopt},  // 17 digits
      {"t=99999999999999999999", std::nullopt},
      {"t=-" + n, std::nullopt},
      {"t=" + n + "x", std::nullopt},
      {"t= " + n, std::nullopt},
      {"t=" + n.substr(0, 6) + " " + n.substr(6), std::nullopt},
      {"<html><body>Sign in to the network</body></html>", std::nullopt},
      {"\xFF\xFE" + n, std::nullopt},  // not UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(signin::ParseTimeReply(c.reply), c.millis) << "[" << c.reply << "]";
}

// Runs with the given TZ, then puts the old one back.
class InZone {
 public:
  explicit InZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~InZone() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(LocalTime, UsesTheZonesOffsetOnThatDate) {
  InZone berlin("Europe/Berlin");
  // Half past midnight in summer: a 1970 offset (one hour) would put it on the day before.
  DateTime summer = signin::LocalTimeOf(Millis(2026y / 7 / 1, 22, 30));
  EXPECT_EQ(signin::FormatDateTime(summer), "2026-07-02T00:30:00+02:00");
  DateTime winter = signin::LocalTimeOf(Millis(2026y / 12 / 24, 23, 30));
  EXPECT_EQ(signin::FormatDateTime(winter), "2026-12-25T00:30:00+01:00");
  // The night the clocks go forward: 01:59:59 winter time, then 03:00 summer time.
  EXPECT_EQ(signin::FormatDateTime(signin::LocalTimeOf(Millis(2026y / 3 / 29, 0, 59) + 59999)),
            "2026-03-29T01:59:59+01:00");
  EXPECT_EQ(signin::FormatDateTime(signin::LocalTimeOf(Millis(2026y / 3 / 29, 1))), "2026-03-29T03:00:00+02:00");
}

TEST(LocalTime, WestOfGreenwichGoesBackADay) {
  InZone newYork("America/New_York");
  EXPECT_EQ(signin::FormatDateTime(signin::LocalTimeOf(Millis(2026y / 6 / 1, 2))), "2026-05-31T22:00:00-04:00");
}

TEST(StoredDate, ReadsBackWhatItWritesAndNothingElse) {
  InZone berlin("Europe/Berlin");
  for (std::int64_t ms : {Millis(2026y / 7 / 1, 22, 30), Millis(2030y / 2 / 28, 5), Millis(2099y / 12 / 31, 23)}) {
    DateTime t = signin::LocalTimeOf(ms);
    EXPECT_EQ(signin::ParseDateTime(signin::FormatDateTime(t)), t);
  }
  EXPECT_EQ(signin::FormatDateTime(signin::kMinDateTime), "0001-01-01T00:00:00");
  EXPECT_EQ(signin::ParseDateTime("0001-01-01T00:00:00"), signin::kMinDateTime);
  auto utc = signin::ParseDateTime("2026-12-24T12:00:00Z");
  ASSERT_TRUE(utc);
  EXPECT_EQ(utc->utcOffsetMinutes, 0);

  // Other locales' forms, cut-off text and impossible dates are unreadable.
  for (const char* bad : {"", "24.12.2026 09:15:30", "12/24/2026 9:15:30 AM", "2026/12/24 09:15:30",
                          "2026-12-24", "2026-12-24 09:15:30", "2026-12-24T09:15", "2026-02-29T10:00:00",
                          "2026-13-01T10:00:00", "2026-00-10T10:00:00", "2026-12-24T24:00:00",
                          "2026-12-24T10:60:00", "0000-01-01T00:00:00", "2026-12-24T10:00:00+1:00",
                          "2026-12-24T10:00:00+01:00x", "2026-12-24T10:00:00+25:00", "２０２６-12-24T10:00:00"})
    EXPECT_FALSE(signin::ParseDateTime(bad)) << bad;
  EXPECT_TRUE(signin::ParseDateTime("2028-02-29T10:00:00"));  // a leap day
}

struct DayCase {
  MyTime before;
  DateTime now;
  bool earlier;
};

MyTime Day(int y, int m, int d) {
  MyTime t;
  t.Year = y;
  t.Month = m;
  t.Day = d;
  return t;
}

DateTime At(int y, int m, int d, int hour = 12) {
  DateTime t;
  t.Year = y;
  t.Month = m;
  t.Day = d;
  t.Hour = hour;
  return t;
}

// Each of year, month and day is compared by itself, so a smaller day number counts as earlier even in a
// later month, and no time known makes no day earlier.
TEST(DateNext, ComparesEachPartByItself) {
  const DayCase cases[] = {
      {Day(2026, 12, 24), At(2026, 12, 25), true},
      {Day(2026, 12, 24), At(2026, 12, 24, 23), false},
      {Day(2026, 12, 31), At(2027, 1, 1), true},
      {Day(2026, 1, 31), At(2026, 2, 1), true},
      {Day(2024, 3, 1), At(2024, 2, 5), true},
      {Day(2026, 2, 6), At(2026, 2, 5), false},
      {Day(2027, 1, 1), At(2026, 12, 31), true},
      {Day(1, 1, 1), At(2026, 12, 24), true},
      {Day(2026, 12, 24), signin::kMinDateTime, false},
      {Day(1, 1, 1), signin::kMinDateTime, false},
      {Day(9999, 12, 31), At(2100, 12, 31), false},
  };
  NetQiandao calendar;
  for (const auto& c : cases) {
    calendar.urlTime = c.now;
    EXPECT_EQ(calendar.DateNext(c.before), c.earlier)
        << c.before.Year << "-" << c.before.Month << "-" << c.before.Day << " against "
        << signin::FormatDateTime(c.now);
  }
}

}  // namespace
}  // namespace lumoria_test
