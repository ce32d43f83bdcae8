// How a benchmark says whether it met its targets: every figure is recorded against its target, printed
// as one line that scripts/bench gathers into a table, and the program exits non-zero when any missed.
// Also the two habits every comparison here keeps: its sides alternate, and it writes only into a
// scratch folder of its own.
#pragma once
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace bench {

struct Figure {
  std::string name;
  double value = 0;
  std::string unit;
  double target = 0;
  bool atMost = true;  // false: the figure must reach the target
  bool met = true;
};

inline std::vector<Figure>& Figures() {
  static std::vector<Figure> figures;
  return figures;
}

inline std::string& ProgramName() {
  static std::string name = "bench";
  return name;
}

// Records one figure against its target and prints it as "BENCH<TAB>program<TAB>name<TAB>value<TAB>unit
// <TAB>target<TAB>ok|MISSED" (scripts/bench reads these lines).
inline void Record(const std::string& name, double value, const std::string& unit, double target,
                   bool atMost = true) {
  Figure f{name, value, unit, target, atMost, atMost ? value <= target : value >= target};
  Figures().push_back(f);
  std::printf("\nBENCH\t%s\t%s\t%.4g\t%s\t%s %.4g\t%s\n", ProgramName().c_str(), name.c_str(), value,
              unit.c_str(), atMost ? "<=" : ">=", target, f.met ? "ok" : "MISSED");
  std::fflush(stdout);
}

// A figure that has no target: printed in the table for the record, never a failure.
inline void Report(const std::string& name, double value, const std::string& unit) {
  std::printf("\nBENCH\t%s\t%s\t%.4g\t%s\t-\treport\n", ProgramName().c_str(), name.c_str(), value,
              unit.c_str());
  std::fflush(stdout);
}

// A benchmark that could not measure at all (no display for a window, a side that failed): a miss.
inline void Failed(const std::string& name, const std::string& why) {
  Figures().push_back(Figure{name, 0, "", 0, true, false});
  std::printf("\nBENCH\t%s\t%s\t-\t-\t%s\tMISSED\n", ProgramName().c_str(), name.c_str(), why.c_str());
  std::fflush(stdout);
}

// The exit status of the program: 0 when every recorded figure met its target.
inline int Verdict() {
  int missed = 0;
  for (const Figure& f : Figures()) missed += f.met ? 0 : 1;
  if (missed) std::fprintf(stderr, "%s: %d figure(s) missed their target\n", ProgramName().c_str(), missed);
  return missed ? 1 : 0;
}

// A fresh folder of this run's own under $TMPDIR (two runs never share one); removed by the caller.
inline std::string ScratchFolder(const std::string& stem) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + stem + "-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::exit(2);
  }
  return pattern;
}

inline void RemoveFolder(const std::string& path) {
  std::error_code ec;
  if (!path.empty()) std::filesystem::remove_all(path, ec);
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs a and b in turns (a, b, b, a, a, b, …: each side goes first as often as second, so a drift of the
// machine falls on both) and returns the median seconds of each side.
template <class A, class B>
std::pair<double, double> Alternate(int rounds, A&& a, B&& b) {
  std::vector<double> ta, tb;
  auto timed = [](auto& f) {
    auto begin = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  };
  for (int i = 0; i < rounds; ++i) {
    if ((i % 4 == 0) || (i % 4 == 3)) {
      ta.push_back(timed(a));
      tb.push_back(timed(b));
    } else {
      tb.push_back(timed(b));
      ta.push_back(timed(a));
    }
  }
  return {Median(ta), Median(tb)};
}

// The console table of Google Benchmark, and a miss for every benchmark that gave up with an error.
class VerdictReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.error_occurred) Failed(run.benchmark_name(), run.error_message);
    ConsoleReporter::ReportRuns(runs);
  }
};

// main() of a benchmark that needs no game: Google Benchmark's table, then the verdict.
inline int RunBenchmarks(int argc, char** argv, const std::string& name) {
  ProgramName() = name;
  benchmark::Initialize(&argc, argv);
  VerdictReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return Verdict();
}

}  // namespace bench
