// Cold start as a player meets it: the game's own binary launched in a real window (a display is needed;
// scripts/bench starts Xvfb when there is none), timed from outside the process by the moments it writes
// to its timeline (LUMORIA_TIMELINE). Targets: the first loading picture within 150 ms of the launch, and
// the Start screen on the window at most 150 ms after the loading animation's last picture (the
// animation's own length stays as it is). Five launches, medians.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_verdict.h"

extern char** environ;

namespace {

constexpr int kLaunches = 5;

long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::map<std::string, long long> ReadTimeline(const std::string& path) {
  std::map<std::string, long long> marks;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    auto space = line.rfind(' ');
    if (space == std::string::npos) continue;
    marks.emplace(line.substr(0, space), std::atoll(line.c_str() + space + 1));
  }
  return marks;
}

struct Launch {
  bool ok = false;
  std::string why;
  double firstPictureMs = 0, startAfterLastMs = 0, startMs = 0, animationMs = 0;
};

Launch LaunchOnce(const std::string& folder, int n) {
  Launch out;
  const std::string data = folder + "/data" + std::to_string(n), timeline = folder + "/timeline" + std::to_string(n);
  const std::string binary = std::string(LUMORIA_BUILD_DIR) + "/lumoria";
  // The build's settings without time servers off this machine: a benchmark never reaches the network.
  std::vector<std::string> args = {binary, "--settings", LUMORIA_OFFLINE_SETTINGS, "--data-dir", data,
                                   "--pictures-dir", data + "/pictures"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"LUMORIA_TIMELINE=" + timeline};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("LUMORIA_TIMELINE=", 0) != 0) env.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const long long launched = NowNs();
  pid_t child = 0;
  if (posix_spawn(&child, binary.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
    out.why = "cannot start " + binary;
    return out;
  }
  std::map<std::string, long long> marks;
  for (int waited = 0; waited < 300; ++waited) {  // 15 s at most
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    marks = ReadTimeline(timeline);
    if (marks.count("present Start")) break;
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      out.why = "the game ended before its Start screen";
      return out;
    }
  }
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  if (!marks.count("present Loading") || !marks.count("loading last picture") || !marks.count("present Start")) {
    out.why = "the timeline lacks a moment (no window?)";
    return out;
  }
  out.firstPictureMs = (marks["present Loading"] - launched) / 1e6;
  out.startAfterLastMs = (marks["present Start"] - marks["loading last picture"]) / 1e6;
  out.startMs = (marks["present Start"] - launched) / 1e6;
  out.animationMs = (marks["loading last picture"] - marks["present Loading"]) / 1e6;
  out.ok = true;
  return out;
}

}  // namespace

int main() {
  bench::ProgramName() = "startup";
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!std::getenv("DISPLAY") || (driver && std::string(driver) == "dummy")) {
    bench::Failed("cold start in a window", "no display for a window");
    return bench::Verdict();
  }
  const std::string folder = bench::ScratchFolder("lumoria-bench-startup");
  std::vector<double> first, afterLast, total, animation;
  for (int n = 0; n < kLaunches; ++n) {
    Launch l = LaunchOnce(folder, n);
    if (!l.ok) {
      bench::Failed("cold start in a window", l.why);
      bench::RemoveFolder(folder);
      return bench::Verdict();
    }
    first.push_back(l.firstPictureMs);
    afterLast.push_back(l.startAfterLastMs);
    total.push_back(l.startMs);
    animation.push_back(l.animationMs);
  }
  bench::Record("launch to the first loading picture", bench::Median(first), "ms", 150);
  bench::Report("the loading animation, first to last picture", bench::Median(animation), "ms");
  bench::Record("last loading picture to the Start screen", bench::Median(afterLast), "ms", 150);
  bench::Report("launch to the Start screen", bench::Median(total), "ms");
  bench::RemoveFolder(folder);
  return bench::Verdict();
}
