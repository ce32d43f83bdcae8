// The frame loop with 10,000 nodes each running a per-frame handler, against a plain loop making the same
// virtual calls on the same components (so both walk the same memory; the difference is the engine's own
// cost per frame: its flags, checks and the other frame steps).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/app.h"
#include "platform/io/log.h"
#include "platform/core/scene.h"
#include "bench/bench_verdict.h"

using namespace platform;

namespace {
constexpr int kNodes = 10000;

struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

void BuildScene() {
  LogQuietStderr(true);
  Engine& engine = Engine::Get();
  engine.Reset();
  EngineOptions o;
  o.fixedStep = true;
  o.headless = true;
  engine.Init(o);
  SceneManager::Register("Bench", [](Scene& s) {
    Node* root = s.CreateRoot("root");
    for (int i = 0; i < kNodes; ++i) root->AddChild("n")->AddComponent<Spinner>();
  });
  SceneManager::LoadScene("Bench");
  engine.RunFrame();
}

void FrameLoop(benchmark::State& state) {
  BuildScene();
  for (auto _ : state) Engine::Get().RunFrame();
  Engine::Get().Reset();
}

void PlainLoop(benchmark::State& state) {
  BuildScene();
  std::vector<Component*> items;
  for (auto* s : SceneManager::active()->FindObjectsOfType<Spinner>()) items.push_back(s);
  for (auto _ : state) {
    for (Component* item : items) item->Update();
    benchmark::ClobberMemory();
  }
  Engine::Get().Reset();
}

// Both loops in turn within one run (in alternating order), so a busy machine slows both alike; the ratio
// is the figure (target: at most 1.5).
void FrameLoopVsPlain(benchmark::State& state) {
  BuildScene();
  std::vector<Component*> items;
  for (auto* s : SceneManager::active()->FindObjectsOfType<Spinner>()) items.push_back(s);
  for (auto _ : state) {
    auto [engine, plain] = bench::Alternate(
        400, [] { Engine::Get().RunFrame(); },
        [&] {
          for (Component* item : items) item->Update();
          benchmark::ClobberMemory();
        });
    bench::Report("frame of 10,000 handlers", engine * 1e6, "us");
    bench::Report("plain loop of the same calls", plain * 1e6, "us");
    bench::Record("frame loop / plain loop", engine / plain, "x", 1.5);
  }
  Engine::Get().Reset();
}

BENCHMARK(FrameLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameLoopVsPlain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainLoop)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, "frame_loop");
}
