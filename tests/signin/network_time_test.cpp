// Today from the network: NTP answers from the local time server, taken only when sane; the HTTP time
// service asked first and the NTP servers after it; what the calendar says while it has no answer.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/io/ntp.h"
#include "signin/CalendarPanel.h"
#include "tests/signin/signin_fixture.h"

namespace lumoria_test {
namespace {

using namespace std::chrono;
using platform::NtpLimits;
using platform::NtpQuery;

const std::int64_t kServed = Millis(2026y / 12 / 24, 12);
const std::int64_t kOtherDay = Millis(2026y / 11 / 3, 12);

NtpQuery::Result Ask(const std::vector<std::string>& servers, NtpLimits limits) {
  auto query = NtpQuery::Start(servers, limits);
  while (!query->isDone()) std::this_thread::sleep_for(milliseconds(5));
  return query->result();
}

struct NtpCase {
  const char* mode;
  bool answers;
  const char* why;  // part of the reason for no answer
};

void PrintTo(const NtpCase& c, std::ostream* out) { *out << c.mode; }

class NtpAnswers : public ::testing::TestWithParam<NtpCase> {};

TEST_P(NtpAnswers, OnlyASaneReplyToOurRequestGivesTheTime) {
  const NtpCase c = GetParam();
  TimeServer server({"--ntp", c.mode});
  server.SetTime(kServed);
  const auto start = steady_clock::now();
  const auto result = Ask({server.ntp()}, {milliseconds(400), milliseconds(2000)});
  EXPECT_LT(steady_clock::now() - start, milliseconds(1500)) << "one server, one timeout";
  if (c.answers) {
    ASSERT_TRUE(result.millis) << result.error;
    EXPECT_NEAR(double(*result.millis), double(kServed), 500.0);
    EXPECT_EQ(result.server, server.ntp());
  } else {
    EXPECT_FALSE(result.millis) << "took " << *result.millis;
    EXPECT_NE(result.error.find(c.why), std::string::npos) << result.error;
  }
}

INSTANTIATE_TEST_SUITE_P(Ntp, NtpAnswers,
                         ::testing::Values(NtpCase{"good", true, ""},
                                           NtpCase{"origin", false, "does not answer our request"},
                                           NtpCase{"stratum0", false, "stratum"},
                                           NtpCase{"leap3", false, "not synchronised"},
                                           NtpCase{"short", false, "too short"},
                                           NtpCase{"silence", false, "no answer"}),
                         [](const auto& info) { return std::string(info.param.mode); });

TEST(NtpSearch, AsksInOrderAndStopsAtTheFirstAnswerWithinTheWholeTime) {
  TimeServer silent({"--ntp", "silence"}), good({"--ntp", "good"}), later({"--ntp", "good"});
  good.SetTime(kServed);
  later.SetTime(kOtherDay);
  const auto result = Ask({"not a server", silent.ntp(), good.ntp(), later.ntp()},
                          {milliseconds(300), milliseconds(3000)});
  ASSERT_TRUE(result.millis) << result.error;
  EXPECT_EQ(result.server, good.ntp());
  EXPECT_NEAR(double(*result.millis), double(kServed), 500.0);

  // The whole search ends at its limit however many servers are left.
  const auto start = steady_clock::now();
  const auto none = Ask({silent.ntp(), silent.ntp(), silent.ntp(), silent.ntp()},
                        {milliseconds(400), milliseconds(900)});
  EXPECT_FALSE(none.millis);
  EXPECT_LT(steady_clock::now() - start, milliseconds(1400));
  EXPECT_FALSE(Ask({}, {}).millis) << "no servers, no time";
}

TEST(NtpSearch, ServerEntriesAreHostAndAnOptionalPort) {
  struct Case {
    const char* text;
    const char* host;  // nullptr: not a server
    int port;
  } cases[] = {
      {"pool.ntp.org", "pool.ntp.org", 123}, {" time.example:4123 ", "time.example", 4123},
      {"127.0.0.1:9", "127.0.0.1", 9},        {"[::1]:5123", "::1", 5123},
      {"fe80::1", "fe80::1", 123},            {"host:", nullptr, 0},
      {"host:0", nullptr, 0},                 {"host:65536", nullptr, 0},
      {"host:12a", nullptr, 0},               {"", nullptr, 0},
      {":123", nullptr, 0},                   {"[::1", nullptr, 0},
      {"two words", nullptr, 0},
  };
  for (const Case& c : cases) {
    auto server = platform::ParseNtpServer(c.text);
    if (!c.host) {
      EXPECT_FALSE(server) << c.text;
      continue;
    }
    ASSERT_TRUE(server) << c.text;
    EXPECT_EQ(server->host, c.host);
    EXPECT_EQ(server->port, c.port) << c.text;
  }
}

// The calendar's day, by what the HTTP time service does: its answer when it gives one, else NTP's.
struct SourceCase {
  const char* name;
  std::vector<std::string> http;  // commands to the time server's HTTP side; empty: no service set
  bool httpDay;                   // the day is the service's, not the NTP server's
};

void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }

class TimeSources : public SignInScreen, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(TimeSources, TheTimeServiceFirstThenTheTimeServers) {
  const SourceCase& c = GetParam();
  TimeServer ntp({"--ntp", "good"});
  ntp.SetTime(kOtherDay);
  if (c.http.empty()) {
    UseHost("");
  } else {
    ServeTime(kServed);
    for (const auto& line : c.http) Server().Command(line);
  }
  UseTimeServers({ntp.ntp()});
  Launch();
  ASSERT_EQ(Calendar().lookup(), NetQiandao::TimeLookup::Answered);
  EXPECT_EQ(Calendar().urlTime.Month, c.httpDay ? 12 : 11);
  EXPECT_EQ(Calendar().urlTime.Day, c.httpDay ? 24 : 3);
  EXPECT_TRUE(Open());
}

// A reply that would read as a time but runs past 4 KiB: cut off, so no answer.
const std::string kOversized = "body t=" + std::to_string(kServed) + std::string(5000, ' ');

INSTANTIATE_TEST_SUITE_P(
    SignIn, TimeSources,
    ::testing::Values(SourceCase{"ServiceAnswers", {"mode time"}, true},
                      SourceCase{"NoServiceSet", {}, false},
                      SourceCase{"ServiceEmpty", {"mode empty"}, false},
                      SourceCase{"ServiceOversized", {kOversized}, false},
                      SourceCase{"ServiceRedirects", {"status 302"}, false},
                      SourceCase{"ServiceNotAuthoritative", {"status 203"}, false},
                      SourceCase{"ServiceFails", {"status 500"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SignInScreen, AReplyJustUnderTheLimitIsStillTheTime) {
  ServeTime(kServed);
  Server().Command("body t=" + std::to_string(kServed) + std::string(4000, ' '));
  Launch();
  EXPECT_EQ(Calendar().urlTime.Day, 24);
}

std::string Hint() {
  return platform::Ref<platform::Text>(NetQiandao::_instance->hintText)->text();
}

// "Go online" only once nothing answered, and gone as soon as something does.
TEST_F(SignInScreen, GoOnlineShowsAfterAFailedLookupAndGoesWhenAnAnswerComes) {
  TimeServer ntp({"--ntp", "silence"});
  ntp.SetTime(kServed);
  UseHost("");
  UseTimeServers({ntp.ntp()});
  StoreSignIn(2, "2026-12-20T10:00:00+00:00");
  Boot();
  ASSERT_FALSE(Calendar().settled());
  EXPECT_EQ(Calendar().lookup(), NetQiandao::TimeLookup::Asking);
  EXPECT_EQ(Hint().find("Go online"), std::string::npos) << "still asking: " << Hint();
  WaitSettled();
  EXPECT_EQ(Calendar().lookup(), NetQiandao::TimeLookup::Failed);
  EXPECT_TRUE(Closed()) << "nothing proves a new day";
  EXPECT_EQ(Hint(), "Go online to see today's gift.");

  // Back online; opening the calendar by hand asks again and the day's gift comes.
  ntp.Command("ntp good");
  TapAndSettle("SignInButton");
  for (int i = 0; i < 400 && Calendar().lookup() != NetQiandao::TimeLookup::Answered; ++i) {
    Frames(1);
    std::this_thread::sleep_for(milliseconds(5));
  }
  ASSERT_EQ(Calendar().lookup(), NetQiandao::TimeLookup::Answered);
  Frames(2);
  EXPECT_EQ(Hint().find("Go online"), std::string::npos) << Hint();
  EXPECT_TRUE(Calendar().signInDue());
  EXPECT_TRUE(ButtonAt(signin::kSigninPath)->interactable);
  EXPECT_EQ(StackSize(), 1u) << "one back entry for the one open calendar";
  Tap("Canvas/" + std::string(signin::kSigninPath));
  EXPECT_EQ(StoredIndexRaw(), 3);
  EXPECT_EQ(Store().Diamond(), 20);
  EXPECT_EQ(StoredTimeText(), "2026-12-24T12:00:00+00:00");
}

}  // namespace
}  // namespace lumoria_test
