// The real game, killed at random moments while it signs in on a new day, then started again and signed
// in once more: the day is paid exactly once, whatever the moment of the kill. Right after the kill it is
// paid wholly (award, day and video count) or not at all.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/io/settings.h"
#include "signin/CalendarPanel.h"
#include "signin/NetQiandao.h"
#include "tests/signin/signin_fixture.h"
#include "tests/support/kill_loop.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using lumoria_test::Millis;
using namespace std::chrono;

constexpr int kRuns = 120;
constexpr int kWorkers = 6;
// Signed day 3 yesterday: today pays day 4, 20 diamonds.
constexpr int kStoredIndex = 2, kPaidIndex = 3, kAward = 20;
constexpr const char* kYesterday = "2026-12-23T18:00:00+00:00";
constexpr const char* kTodayText = "2026-12-24T12:00:00+00:00";

pid_t Spawn(const std::string& settings, const std::string& dataDir, const std::string& script) {
  return testing_support::SpawnGame(
      {"--headless", "--settings", settings, "--data-dir", dataDir, "--script", script});
}

struct SignInState {
  int diamonds = -1, coins = -1, index = -1;
  std::string time;
  int videos = -1;
  std::string videoDay;
};

void Seed(const std::string& dir) {
  std::lock_guard lock(testing_support::PrefsTurn());
  platform::Prefs::Open(dir + "/prefs.sqlite");
  platform::Prefs::SetString("Coin", DataManager::StoredBalance(0));
  platform::Prefs::SetString("Diamond", DataManager::StoredBalance(0));
  platform::Prefs::SetInt(NetQiandao::kSignIn, kStoredIndex);
  platform::Prefs::SetString(NetQiandao::kSingIntime, kYesterday);
  platform::Prefs::SetInt(DataManager::NewDay, 5);
  platform::Prefs::SetString(NetQiandao::kVideoCountDay, "2026-12-23");
  platform::Prefs::Close();
}

SignInState Read(const std::string& dir) {
  std::lock_guard lock(testing_support::PrefsTurn());
  platform::Prefs::Open(dir + "/prefs.sqlite");
  SignInState s;
  s.diamonds = testing_support::StoredBalanceOf("Diamond");
  s.coins = testing_support::StoredBalanceOf("Coin");
  s.index = platform::Prefs::GetInt(NetQiandao::kSignIn, -1);
  s.time = platform::Prefs::GetString(NetQiandao::kSingIntime);
  s.videos = platform::Prefs::GetInt(DataManager::NewDay, -1);
  s.videoDay = platform::Prefs::GetString(NetQiandao::kVideoCountDay);
  platform::Prefs::Close();
  return s;
}

std::string Describe(const SignInState& s) {
  return "diamonds " + std::to_string(s.diamonds) + ", coins " + std::to_string(s.coins) + ", day index " +
         std::to_string(s.index) + " at " + s.time + ", videos " + std::to_string(s.videos) + " on " + s.videoDay;
}

bool Unpaid(const SignInState& s) {
  return s.diamonds == 0 && s.coins == 0 && s.index == kStoredIndex && s.time == kYesterday;
}

bool PaidOnce(const SignInState& s) {
  return s.diamonds == kAward && s.coins == 0 && s.index == kPaidIndex && s.time == kTodayText && s.videos == 0 &&
         s.videoDay == "2026-12-24";
}

TEST(SignInKillLoop, ADayIsPaidExactlyOnceWhereverTheGameIsKilled) {
  platform::LogQuietStderr(true);
  platform::Settings::Load(LUMORIA_OFFLINE_SETTINGS);
  // Every run's day, from the local time server; in UTC, as the expected texts are.
  setenv("TZ", "UTC", 1);
  lumoria_test::TimeServer server;
  server.SetTime(Millis(std::chrono::year{2026} / 12 / 24, 12));
  testing_support::TempDir root("signinkill");
  auto settings = nlohmann::json::parse(*platform::Files::Read(LUMORIA_OFFLINE_SETTINGS));
  settings["timeServiceHost"] = server.host();
  const std::string settingsFile = root.Write("settings.json", settings.dump());
  const std::string tap = "tap Canvas/" + std::string(signin::kSigninPath) + "\n";
  // Taps on the sign-in button while the day comes in, then after it, then leaves.
  std::string script = "wait 1.3\nsettle\n";
  for (int i = 0; i < 8; ++i) script += "frames 4\n" + tap;
  script += "frames 30\n" + tap + "frames 30\nquit\n";
  const std::string signIn = root.Write("signin.txt", script);

  // Runs left alone, as many at once as the loop runs: how long the script takes, and that it pays.
  std::vector<SignInState> wholes(kWorkers);
  std::vector<int> exits(kWorkers, -1);
  const auto span = testing_support::MedianSpanAtOnce(kWorkers, [&](int i) {
    const std::string whole = root.File("whole" + std::to_string(i));
    fs::create_directories(whole);
    Seed(whole);
    const auto begin = steady_clock::now();
    exits[i] = testing_support::WaitFor(Spawn(settingsFile, whole, signIn));
    const auto took = steady_clock::now() - begin;
    wholes[i] = Read(whole);
    return took;
  });
  for (int i = 0; i < kWorkers; ++i) {
    ASSERT_EQ(exits[i], 0);
    ASSERT_TRUE(PaidOnce(wholes[i])) << Describe(wholes[i]);
  }

  std::atomic<int> paidBeforeKill{0}, unpaidAtKill{0};
  testing_support::KillLoop loop;
  loop.runs = kRuns;
  loop.workers = kWorkers;
  loop.earliest = 0.02;
  loop.latest = 1.0;
  loop.name = "sign-in kill loop";
  loop.start = [&](const std::string& dir) {
    Seed(dir);
    return Spawn(settingsFile, dir, signIn);
  };
  loop.check = [&](const std::string& dir, bool) -> std::string {
    const SignInState killed = Read(dir);
    const bool whole = Unpaid(killed) || PaidOnce(killed);
    if (PaidOnce(killed)) ++paidBeforeKill;
    if (Unpaid(killed)) ++unpaidAtKill;
    // The next start signs in again: it must pay only what the kill left unpaid.
    const int again = testing_support::WaitFor(Spawn(settingsFile, dir, signIn));
    const SignInState after = Read(dir);
    if (whole && again == 0 && PaidOnce(after)) return "";
    return "after the kill " + Describe(killed) + "; after the next start " + Describe(after);
  };
  const auto result = testing_support::RunKillLoop(loop, span, root.path());

  EXPECT_TRUE(result.broken.empty()) << result.Failures();
  // The kills really fell inside the runs, some before the pay and some after it.
  EXPECT_GT(result.cut, kRuns / 4);
  EXPECT_GT(paidBeforeKill.load(), kRuns / 20);
  EXPECT_GT(unpaidAtKill.load(), kRuns / 20);
  std::cout << result.cut << " of " << kRuns << " runs killed mid-way, " << paidBeforeKill << " after the pay"
            << std::endl;
}

}  // namespace
