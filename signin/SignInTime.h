// Network time for the daily calendar: the time service's reply, local dates, and the one text form in
// which every sign-in date is stored.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace signin {

// A local date and time; the offset from UTC (minutes) is known when it came from an instant.
struct DateTime {
  std::int32_t Year = 1, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
  std::optional<int> utcOffsetMinutes;
  bool operator==(const DateTime&) const = default;
};

// Year 1, January 1, 00:00:00: "no time known".
inline constexpr DateTime kMinDateTime{};

// The milliseconds since 1970 in a time service reply: after trimming, exactly two characters and then
// 1 to 16 digits, dated from 2020 to 2100. Anything else (an error page, a proxy's login page, a cut-off
// reply) is no answer.
std::optional<std::int64_t> ParseTimeReply(std::string_view reply);
// A time from 2020 to 2100: what any source of today must give.
bool PlausibleMillis(std::int64_t millis);

// The instant in the device's time zone, with the zone's offset on that date (daylight saving included).
DateTime LocalTimeOf(std::int64_t millisSince1970);

// "2026-12-24T09:05:30+01:00" (ISO 8601); without the offset when it is unknown.
std::string FormatDateTime(const DateTime& time);
// Reads FormatDateTime's form back (a "Z" offset too); anything else, or an impossible date, is none.
std::optional<DateTime> ParseDateTime(std::string_view text);

}  // namespace signin
