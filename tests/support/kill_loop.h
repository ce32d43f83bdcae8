// The frame of a kill loop: the real game started on a script, killed at a random moment of it, and
// whatever it left checked by the test. The game runs as many at once as the loop has workers, so the
// runs left alone that time the script share the loop's load. LUMORIA_KILL_SEED replays a failed loop.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

// Starts the built game (LUMORIA_BINARY) with args, its input from /dev/null and its output thrown
// away. -1 when it could not be started.
pid_t SpawnGame(const std::vector<std::string>& args);
// Waits for a child to end; its wait status.
int WaitFor(pid_t pid);

// The preferences store is one per process: whoever opens one from a test thread holds this while it is
// open.
std::mutex& PrefsTurn();
// A stored balance as the game reads it (the open store's key, decoded).
int StoredBalanceOf(const std::string& key);
// Into the open store: signed in today already, so the day's calendar stays shut and no day is asked
// of the time service.
void SignedInToday();

// Runs job(i) for i in 0..n-1 on n threads at once; the median of the spans the jobs return.
std::chrono::steady_clock::duration MedianSpanAtOnce(int n,
                                                      const std::function<std::chrono::steady_clock::duration(int)>& job);

struct KillLoop {
  int runs = 120;
  int workers = 6;
  // Where the kills fall: between these fractions of the calibrated span of one run.
  double earliest = 0.05, latest = 1.0;
  // A kill after the run ended tests nothing: go on (up to twice the runs) until more than a quarter of
  // the runs were killed mid-way.
  bool untilEnoughCut = false;
  // Printed before the seed ("kill loop" prints "kill loop seed N").
  std::string name = "kill loop";
  // Seeds a fresh folder and starts the game in it (SpawnGame's answer).
  std::function<pid_t(const std::string& dir)> start;
  // After the kill (killedMidway: the kill ended it, rather than the script): what is wrong with what the
  // run left in dir, "" when nothing.
  std::function<std::string(const std::string& dir, bool killedMidway)> check;
};

struct KillLoopResult {
  unsigned seed = 0;
  int cut = 0;                      // runs the kill ended
  std::vector<std::string> broken;  // "run N: what was wrong"
  // The seed and every broken run, a line each.
  std::string Failures() const;
};

// Runs the loop against the median span of a run left alone; each run gets a folder of its own under
// root, removed once checked. The seed is printed and recorded as the test's property "seed".
KillLoopResult RunKillLoop(const KillLoop& loop, std::chrono::steady_clock::duration span, const std::string& root);

}  // namespace testing_support
