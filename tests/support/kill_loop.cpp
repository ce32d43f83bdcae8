/*
 * Starts the game as child processes, kills each after a random delay and collects what the
 * caller's check finds wrong in its folder. RunKillLoop shares the run numbers among worker
 * threads through one atomic counter, and a mutex guards the list of failures. The span it scales
 * the delays by comes from the caller, who can measure it with MedianSpanAtOnce. The store helpers
 * work on the process's open preferences store, so threads take PrefsTurn around them.
 */
#include "tests/support/kill_loop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include "data/DataManager.h"
#include "data/Encryption.h"
#include "platform/io/prefs.h"

extern char** environ;

namespace testing_support {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

pid_t SpawnGame(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> all{LUMORIA_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  // These pointers reach into the strings of all, so all must not change from here until the
  // spawn.
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns an error number rather than setting errno, and pid is not reliable after a
  // failure, so it is set back to -1.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int WaitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

std::mutex& PrefsTurn() {
  static std::mutex turn;
  return turn;
}

// Needs the store open; std::stoi throws when the decoded text does not start with a number.
int StoredBalanceOf(const std::string& key) {
  return std::stoi(Encry::Encryption::Decode(platform::Prefs::GetString(key), DataManager::CurrencyKey()));
}

void SignedInToday() {
  platform::Prefs::SetInt("SignIn", 0);
  platform::Prefs::SetString("SingIntime", "9999-12-31T23:59:59");
}

steady_clock::duration MedianSpanAtOnce(int n, const std::function<steady_clock::duration(int)>& job) {
  std::vector<steady_clock::duration> spans(static_cast<size_t>(n));
  std::vector<std::thread> threads;
  // Each thread writes its own slot, so no lock is needed. n must be at least 1, as an element is
  // read below.
  for (int i = 0; i < n; ++i) threads.emplace_back([&, i] { spans[size_t(i)] = job(i); });
  for (auto& t : threads) t.join();
  std::sort(spans.begin(), spans.end());
  // For an even n this is the upper of the two middle values: with n = 6, the fourth shortest.
  return spans[size_t(n) / 2];
}

std::string KillLoopResult::Failures() const {
  std::string all = "seed " + std::to_string(seed) + ":\n";
  for (auto& b : broken) all += b + "\n";
  return all;
}

KillLoopResult RunKillLoop(const KillLoop& loop, steady_clock::duration span, const std::string& root) {
  KillLoopResult result;
  const char* given = std::getenv("LUMORIA_KILL_SEED");
  result.seed = given ? unsigned(std::stoul(given)) : std::random_device{}();
  std::cout << loop.name << " seed " << result.seed << std::endl;
  ::testing::Test::RecordProperty("seed", std::to_string(result.seed));
  std::atomic<int> next{0}, cut{0};
  std::mutex failures;
  auto worker = [&] {
    // With 120 runs and untilEnoughCut, up to 240 may start; from run 120 on, a worker stops once
    // more than 30 were cut.
    const int most = loop.untilEnoughCut ? 2 * loop.runs : loop.runs;
    for (int run; (run = next++) < most;) {
      if (run >= loop.runs && cut.load() > loop.runs / 4) break;
      // Seeding by run number makes a run's delay fraction the same whichever worker takes it, so
      // a seed can be replayed.
      std::mt19937 rng(result.seed + unsigned(run));
      // A span of 2 s with fractions 0.05 to 1.0 gives a delay between 0.1 s and 2 s.
      const auto at = std::chrono::duration_cast<std::chrono::microseconds>(span) *
                      std::uniform_real_distribution<double>(loop.earliest, loop.latest)(rng);
      const std::string dir = root + "/run" + std::to_string(run);
      fs::create_directories(dir);
      const pid_t child = loop.start(dir);
      if (child < 0) {
        std::lock_guard lock(failures);
        result.broken.push_back("run " + std::to_string(run) + ": cannot start the game");
        continue;
      }
      std::this_thread::sleep_for(at);
      // A child that has already ended keeps its pid until WaitFor reaps it, so the signal cannot
      // reach another process; a normal exit then leaves midway false.
      kill(child, SIGKILL);
      const bool midway = WIFSIGNALED(WaitFor(child));
      if (midway) ++cut;
      // Runs on the worker threads, several at once and outside the failures lock, so check must
      // guard whatever state it shares.
      const std::string wrong = loop.check(dir, midway);
      if (!wrong.empty()) {
        std::lock_guard lock(failures);
        result.broken.push_back("run " + std::to_string(run) + ": " + wrong);
      }
      fs::remove_all(dir);
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < loop.workers; ++i) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  result.cut = cut.load();
  return result;
}

}  // namespace testing_support
