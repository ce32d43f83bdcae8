// Hit-testing a grid of 500 buttons per pointer event, as a share of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include "bench/bench_verdict.h"

#include <chrono>

#include "bench/bench_support.h"
#include "platform/core/app.h"
#include "platform/io/files.h"
#include "platform/device/input.h"
#include "platform/io/log.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

void StartGrid(int buttons) {
  bench::StartHeadlessEngine();
  SceneManager::Register("Grid", [buttons](Scene& s) {
    Node* canvas = s.CreateRoot("Canvas");
    canvas->AddComponent<Canvas>();
    Node* view = canvas->AddChild("Scroll");
    // Creation handlers wait for the end of a scene build, so rects come first.
    view->AddComponent<RectTransform>();
    view->AddComponent<Image>();
    view->GetComponent<RectTransform>()->SetSize(1000, 1600);
    auto* scroll = view->AddComponent<ScrollRect>();
    Node* content = view->AddChild("Content");
    auto* rt = content->AddComponent<RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 0};
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {180, 180};
    grid->spacing = {10, 10};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 5;
    scroll->content = rt;
    for (int i = 0; i < buttons; ++i) {
      Node* cell = content->AddChild("Cell");
      cell->AddComponent<RectTransform>();
      cell->AddComponent<Image>();
      cell->AddComponent<Button>()->onClick.AddListener([] {});
      Node* icon = cell->AddChild("Icon");
      icon->AddComponent<RectTransform>();
      icon->AddComponent<Image>()->raycastTarget = false;
      icon->GetComponent<RectTransform>()->SetSize(120, 120);
    }
  });
  SceneManager::LoadScene("Grid");
  Engine::Get().RunFrames(2);
}

// One pointer event: the UI ray cast under the pointer and the "over UI" question.
void BM_HitTest500Buttons(benchmark::State& state) {
  StartGrid(500);
  int i = 0;
  for (auto _ : state) {
    Vec2 p{float(100 + (i * 37) % 880), float(200 + (i * 53) % 1500)};
    benchmark::DoNotOptimize(EventSystem::RaycastUI(p));
    ++i;
  }
  double perEvent = 0;
  {
    auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < 200; ++k) EventSystem::RaycastUI({float(100 + k * 4), 900});
    perEvent = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 200;
  }
  state.counters["percent_of_frame"] = perEvent / (1.0 / 60.0) * 100.0;
  static bool recorded = false;  // the library calls this more than once while it sizes the run
  if (!recorded) {
    recorded = true;
    bench::Record("UI hit test of 500 buttons, share of a 60 Hz frame", perEvent / (1.0 / 60.0) * 100.0, "%", 5);
  }
  Engine::Get().Reset();
}
BENCHMARK(BM_HitTest500Buttons)->Unit(benchmark::kMicrosecond);

// A whole tap through the frame loop (press, then release) on the grid.
void BM_TapFrameOnGrid(benchmark::State& state) {
  StartGrid(500);
  bool down = false;
  for (auto _ : state) {
    Input::InjectMouseButton(540, 900, down = !down);
    Engine::Get().RunFrame();
  }
  Engine::Get().Reset();
}
BENCHMARK(BM_TapFrameOnGrid)->Unit(benchmark::kMillisecond);

// One Tab on the grid through the frame loop: every reachable control found, put in reading order, the
// focus moved and scrolled into view. A key's frame must stay well inside a frame.
void BM_TabFrameOnGrid(benchmark::State& state) {
  StartGrid(500);
  auto tab = [] {
    Input::InjectKey(KeyCode::Tab, true);
    Engine::Get().RunFrame();
    Input::InjectKey(KeyCode::Tab, false);
    Engine::Get().RunFrame();
  };
  tab();  // shows the ring
  for (auto _ : state) tab();
  double perKey = 0;
  {
    auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < 100; ++k) tab();
    perKey = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 100;
  }
  static bool recorded = false;
  if (!recorded) {
    recorded = true;
    bench::Record("Tab on a grid of 500 buttons (two frames), share of a 60 Hz frame",
                  perKey / (1.0 / 60.0) * 100.0, "%", 50);
  }
  Engine::Get().Reset();
}
BENCHMARK(BM_TabFrameOnGrid)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, "ui_hit");
}
