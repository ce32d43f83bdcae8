#include "platform/io/http_date.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::ParseHttpDate;

struct DateCase {
  const char* text;
  std::optional<std::int64_t> millis;
};

TEST(HttpDate, ReadsTheServersFormAndRefusesEverythingElse) {
  const DateCase cases[] = {
      {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
      {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777000},
      {"Wed, 30 Dec 2026 21:40:26 GMT", 1798666826000},
      {"Tue, 29 Feb 2028 12:00:00 GMT", 1835438400000},  // a leap day
      {"  Sun, 06 Nov 1994 08:49:37 GMT\r\n", 784111777000},
      {"Tue, 31 Dec 2030 23:59:60 GMT", 1924992000000},  // a leap second reads as the next second
      {"", std::nullopt},
      {"the day after yesterday", std::nullopt},
      {"Sunday, 06-Nov-94 08:49:37 GMT", std::nullopt},   // obsolete forms servers no longer send
      {"Sun Nov  6 08:49:37 1994", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
      {"Mon, 06 Nov 1994 08:49:37 GMT", std::nullopt},    // the weekday does not match
      {"Sat, 30 Feb 2027 10:00:00 GMT", std::nullopt},    // no such day
      {"Sun, 29 Feb 2027 10:00:00 GMT", std::nullopt},    // not a leap year
      {"Wed, 30 Dec 2026 24:00:00 GMT", std::nullopt},
      {"Wed, 30 Dec 2026 21:61:00 GMT", std::nullopt},
      {"Wed, 30 Dek 2026 21:40:26 GMT", std::nullopt},
      {"Wed, 3O Dec 2026 21:40:26 GMT", std::nullopt},
      {"Wed, 30 Dec 2026 21:40:26 GMTX", std::nullopt},
      {"Thu, 31 Dec 1969 23:59:59 GMT", std::nullopt},    // before the clock's start
  };
  for (const auto& c : cases) EXPECT_EQ(ParseHttpDate(c.text), c.millis) << '"' << c.text << '"';
}

}  // namespace
