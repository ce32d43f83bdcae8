// The real game, killed at random moments while it signs in on a new day, then started again and signed
// in once more: the day is paid exactly once, whatever the moment of the kill. Right after the kill it is
// paid wholly (award, day and video count) or not at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "data/DataManager.h"
#include "data/Encryption.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/io/settings.h"
#include "signin/CalendarPanel.h"
#include "signin/NetQiandao.h"
#include "tests/signin/signin_fixture.h"
#include "tests/support/temp_dir.h"

extern char** environ;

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
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args{LUMORIA_BINARY, "--headless", "--settings", settings,
                                "--data-dir",   dataDir,      "--script",   script};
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

struct SignInState {
  int diamonds = -1, coins = -1, index = -1;
  std::string time;
  int videos = -1;
  std::string videoDay;
};

int Balance(const std::string& key) {
  return std::stoi(Encry::Encryption::Decode(platform::Prefs::GetString(key), DataManager::CurrencyKey()));
}

void Seed(const std::string& dir) {
  std::lock_guard lock(g_prefs);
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
  std::lock_guard lock(g_prefs);
  platform::Prefs::Open(dir + "/prefs.sqlite");
  SignInState s;
  s.diamonds = Balance("Diamond");
  s.coins = Balance("Coin");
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
  std::vector<steady_clock::duration> spans(kWorkers);
  std::vector<SignInState> wholes(kWorkers);
  std::vector<int> exits(kWorkers, -1);
  {
    std::vector<std::thread> calibration;
    for (int i = 0; i < kWorkers; ++i)
      calibration.emplace_back([&, i] {
        const std::string whole = root.File("whole" + std::to_string(i));
        fs::create_directories(whole);
        Seed(whole);
        const auto begin = steady_clock::now();
        exits[i] = WaitFor(Spawn(settingsFile, whole, signIn));
        spans[i] = steady_clock::now() - begin;
        wholes[i] = Read(whole);
      });
    for (auto& t : calibration) t.join();
  }
  for (int i = 0; i < kWorkers; ++i) {
    ASSERT_EQ(exits[i], 0);
    ASSERT_TRUE(PaidOnce(wholes[i])) << Describe(wholes[i]);
  }
  std::sort(spans.begin(), spans.end());
  const auto span = spans[kWorkers / 2];

  // LUMORIA_KILL_SEED replays a run that failed.
  const char* given = std::getenv("LUMORIA_KILL_SEED");
  const unsigned seed = given ? unsigned(std::stoul(given)) : std::random_device{}();
  std::cout << "sign-in kill loop seed " << seed << std::endl;
  RecordProperty("seed", std::to_string(seed));
  std::atomic<int> next{0}, cut{0}, paidBeforeKill{0}, unpaidAtKill{0};
  std::mutex failures;
  std::vector<std::string> broken;
  auto worker = [&] {
    for (int run; (run = next++) < kRuns;) {
      std::mt19937 rng(seed + unsigned(run));
      const auto at = duration_cast<microseconds>(span) * std::uniform_real_distribution<double>(0.02, 1.0)(rng);
      const std::string dir = root.File("run" + std::to_string(run));
      fs::create_directories(dir);
      Seed(dir);
      const pid_t child = Spawn(settingsFile, dir, signIn);
      if (child < 0) {
        std::lock_guard lock(failures);
        broken.push_back("run " + std::to_string(run) + ": cannot start the game");
        continue;
      }
      std::this_thread::sleep_for(at);
      kill(child, SIGKILL);
      if (WIFSIGNALED(WaitFor(child))) ++cut;
      const SignInState killed = Read(dir);
      const bool whole = Unpaid(killed) || PaidOnce(killed);
      if (PaidOnce(killed)) ++paidBeforeKill;
      if (Unpaid(killed)) ++unpaidAtKill;
      // The next start signs in again: it must pay only what the kill left unpaid.
      const int again = WaitFor(Spawn(settingsFile, dir, signIn));
      const SignInState after = Read(dir);
      if (!whole || again != 0 || !PaidOnce(after)) {
        std::lock_guard lock(failures);
        broken.push_back("run " + std::to_string(run) + ": after the kill " + Describe(killed) +
                         "; after the next start " + Describe(after));
      }
      fs::remove_all(dir);
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < kWorkers; ++i) threads.emplace_back(worker);
  for (auto& t : threads) t.join();

  EXPECT_TRUE(broken.empty()) << "seed " << seed << ":\n" << [&] {
    std::string all;
    for (auto& b : broken) all += b + "\n";
    return all;
  }();
  // The kills really fell inside the runs, some before the pay and some after it.
  EXPECT_GT(cut.load(), kRuns / 4);
  EXPECT_GT(paidBeforeKill.load(), kRuns / 20);
  EXPECT_GT(unpaidAtKill.load(), kRuns / 20);
  std::cout << cut << " of " << kRuns << " runs killed mid-way, " << paidBeforeKill << " after the pay"
            << std::endl;
}

}  // namespace
