// Cold start to the first interactive frame of "Start", headless, with the loading animation taken out
// (its pictures are cleared, so the switch happens as soon as the background load is done), against the
// same road into an empty scene.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/FrameImage.h"
#include "app/Game.h"
#include "bench/bench_support.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "shell/screen/AssetsManager.h"
#include "shell/screen/PanelManager.h"
#include "platform/core/app.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/render/render.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "shell/screen/FireBasemgr.h"

using namespace platform;

namespace {

std::string dataDir;

void Fresh() { bench::ResetGame(dataDir); }

bool g_window = false;

EngineOptions Options() {
  EngineOptions o;
  o.headless = !g_window;
  o.fixedStep = true;
  o.dataDir = dataDir;
  return o;
}

// Seconds from engine start to the first frame the scene runs its handlers in.
double ColdStart(bool game) {
  Fresh();
  auto begin = std::chrono::steady_clock::now();
  Engine& engine = Engine::Get();
  engine.Init(Options());
  StartPresentation(Options());
  Prefs::Open(dataDir + "/prefs.db");
  if (game) {
    app::RegisterGame();
    SceneManager::LoadScene(app::kFirstScene);
    for (auto* f : SceneManager::active()->FindObjectsOfType<FrameImage>()) f->sprites.clear();
    while (SceneManager::active()->name() != "Start") engine.RunFrame();
  } else {
    SceneManager::Register("Empty", [](Scene& s) { s.CreateRoot("Main Camera")->AddComponent<Camera>(); });
    SceneManager::LoadScene("Empty");
  }
  if (g_window) {
    // The first frame of the scene that reaches the screen.
    long drawn = GetRenderStats().framesDrawn;
    for (int i = 0; i < 100 && GetRenderStats().framesDrawn == drawn; ++i) engine.RunFrame();
    if (GetRenderStats().framesDrawn == drawn) return -1;
  } else {
    engine.RunFrame();  // the first frame of the scene: first-frame handlers, input, drawing
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void Run(benchmark::State& state, bool game) {
  double total = 0;
  for (auto _ : state) {
    double s = ColdStart(game);
    if (s < 0) {
      state.SkipWithError("the first frame never reached the window");
      return;
    }
    state.SetIterationTime(s);
    total += s;
  }
  state.counters["ms"] = total * 1000 / static_cast<double>(state.iterations());
}

void ColdStartEmpty(benchmark::State& state) {
  Run(state, false);
}
void ColdStartGame(benchmark::State& state) {
  Run(state, true);
}

// The same in a real window (a display is needed: Xvfb does), drawn and presented by the renderer SDL
// picks.
void ColdStartGameWindow(benchmark::State& state) {
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  if (!SDL_getenv("DISPLAY") || (driver && std::string(driver) == "dummy")) {
    state.SkipWithError("no display for a window");
    return;
  }
  g_window = true;
  Run(state, true);
  g_window = false;
}

}  // namespace

BENCHMARK(ColdStartGameWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(ColdStartEmpty)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(ColdStartGame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return bench::RunGameBenchmarks(argc, argv, dataDir, "lumoria-bench-startup");
}
