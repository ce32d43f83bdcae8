// The frame loop with 10,000 nodes each running a per-frame handler, against a plain loop making the same
// virtual calls on the same components (so both walk the same memory; the difference is the engine's own
// cost per frame: its flags, checks and the other frame steps).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/app.h"
#include "platform/log.h"
#include "platform/scene.h"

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

BENCHMARK(FrameLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainLoop)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
