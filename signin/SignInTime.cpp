/*
 * Turns a time service reply into a checked millisecond count, a count into a local calendar date,
 * and dates into text and back. ParseTimeReply accepts a number only if PlausibleMillis does,
 * while LocalTimeOf makes no range check of its own. The parsers answer nullopt on bad input,
 * whereas LocalTimeOf falls back to kMinDateTime. Nothing is kept between calls, but LocalTimeOf
 * depends on the process's time zone.
 */
#include "signin/SignInTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace signin {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Bytes taken by the UTF-8 character at the start of s; 0 when it is not one.
std::size_t CharLength(std::string_view s) {
  if (s.empty()) return 0;
  const auto lead = static_cast<unsigned char>(s[0]);
  // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation
  // byte such as 0x80 matches no pattern and gives 0.
  std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || n > s.size()) return 0;
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0;
  return n;
}

std::int64_t MillisAt(int year) {
  using namespace std::chrono;
  const sys_days day{std::chrono::year{year} / January / 1};
  return duration_cast<milliseconds>(day.time_since_epoch()).count();
}

// The bounds check comes before any read. After a false return, out may hold a partial number and
// must not be used.
bool Digits(std::string_view s, std::size_t at, std::size_t count, int& out) {
  if (at + count > s.size()) return false;
  out = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

bool ValidDate(int year, int month, int day) {
  using namespace std::chrono;
  // ok() rejects month 13 or February 30 but would accept year 0, hence the separate test.
  return year >= 1 && std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month(unsigned(month)),
                                                  std::chrono::day(unsigned(day))}
                          .ok();
}

}  // namespace

std::optional<std::int64_t> ParseTimeReply(std::string_view reply) {
  std::string_view text = Trim(reply);
  // Skips whole characters, not bytes, so a multi-byte one cannot leave its tail in front of the
  // digits.
  for (int i = 0; i < 2; ++i) {
    const std::size_t n = CharLength(text);
    if (n == 0) return std::nullopt;
    text.remove_prefix(n);
  }
  // Sixteen digits stay below 10^16, so the sum below cannot overflow 64 bits.
  if (text.empty() || text.size() > 16) return std::nullopt;
  std::int64_t millis = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    millis = millis * 10 + (c - '0');
  }
  if (!PlausibleMillis(millis)) return std::nullopt;
  return millis;
}

bool PlausibleMillis(std::int64_t millis) {
  return millis >= MillisAt(2020) && millis < MillisAt(2101);
}

DateTime LocalTimeOf(std::int64_t millisSince1970) {
  const std::time_t seconds = static_cast<std::time_t>(millisSince1970 / 1000);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return kMinDateTime;
  DateTime t;
  t.Year = local.tm_year + 1900;
  t.Month = local.tm_mon + 1;
  t.Day = local.tm_mday;
  t.Hour = local.tm_hour;
  t.Minute = local.tm_min;
  t.Second = local.tm_sec;
  t.utcOffsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
  return t;
}

std::string FormatDateTime(const DateTime& t) {
  char text[40];
  int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.Year, t.Month, t.Day, t.Hour,
                        t.Minute, t.Second);
  if (t.utcOffsetMinutes) {
    const int offset = *t.utcOffsetMinutes;
    // The sign is split off first, since / and % would each carry it: -330 becomes '-', 5 and 30,
    // written "-05:30".
    const int magnitude = offset < 0 ? -offset : offset;
    std::snprintf(text + n, sizeof text - n, "%c%02d:%02d", offset < 0 ? '-' : '+', magnitude / 60,
                  magnitude % 60);
  }
  return text;
}

std::optional<DateTime> ParseDateTime(std::string_view s) {
  DateTime t;
  int year, month, day, hour, minute, second;
  // The length test must stay first, because it keeps the fixed positions in range.
  if (s.size() < 19 || !Digits(s, 0, 4, year) || s[4] != '-' || !Digits(s, 5, 2, month) || s[7] != '-' ||
      !Digits(s, 8, 2, day) || s[10] != 'T' || !Digits(s, 11, 2, hour) || s[13] != ':' ||
      !Digits(s, 14, 2, minute) || s[16] != ':' || !Digits(s, 17, 2, second))
    return std::nullopt;
  if (!ValidDate(year, month, day) || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  t.Year = year;
  t.Month = month;
  t.Day = day;
  t.Hour = hour;
  t.Minute = minute;
  t.Second = second;
  std::string_view rest = s.substr(19);
  if (rest == "Z") {
    t.utcOffsetMinutes = 0;
  } else if (!rest.empty()) {
    int hours, minutes;
    if (rest.size() != 6 || (rest[0] != '+' && rest[0] != '-') || !Digits(rest, 1, 2, hours) || rest[3] != ':' ||
        !Digits(rest, 4, 2, minutes) || hours > 18 || minutes > 59)
      return std::nullopt;
    // The sign covers hours and minutes together: "-05:30" gives -(5 * 60 + 30) = -330.
    t.utcOffsetMinutes = (rest[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
  }
  return t;
}

}  // namespace signin
