// The dress-up screen with the shipped catalogue and with one ten times larger (every item repeated
// under new ids, with its own picture files), as a window draws them (every frame drawn, pictures
// decoded on the worker): the main-thread time of a frame while a finger scrolls the open grid, and of
// the frames while each tab opens for the first time, at 10x against 1x (targets: at most 1.3 each),
// and the longest tab-opening frame (target: none over 33 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "app/Game.h"
#include "bench/bench_support.h"
#include "bench/scaled_catalogue.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "shell/screen/AssetsManager.h"
#include "dressup/DressupScreen.h"
#include "shell/screen/PanelManager.h"
#include "platform/core/app.h"
#include "platform/host/automation.h"
#include "platform/io/files.h"
#include "platform/device/input.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/render/render.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/ui/ui.h"
#include "shell/screen/FireBasemgr.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::string dataDir;

bool Boot(int times, std::string& error) {
  bench::ResetGame(dataDir);
  std::string resources = bench::ScaledResources(times, fs::path(dataDir).parent_path().string());
  if (resources.empty()) {
    error = "cannot build the scaled catalogue";
    return false;
  }
  Resources::SetRoot(resources);
  EngineOptions o;
  o.headless = true;
  o.fixedStep = true;
  o.dataDir = dataDir;
  Engine::Get().Init(o);
  StartPresentation(o);
  SetRenderEveryFrame(true);
  SetBackgroundTextureLoads(true);
  Prefs::Open(dataDir + "/prefs.db");
  app::RegisterGame();
  SceneManager::LoadScene(app::kFirstScene);
  for (int i = 0; i < 2000 && SceneManager::active()->name() != "Start"; ++i) Engine::Get().RunFrame();
  if (SceneManager::active()->name() != "Start") {
    error = "the game never reached Start";
    return false;
  }
  Engine::Get().RunFor(2.5);  // cells, palette and the hair-tint reset are in
  // A first start opens the day's gift calendar over the screen: the back key closes it, as a player would.
  for (int i = 0; i < 3 && !EventManager::Instance().androidBack.empty(); ++i) {
    Input::InjectKey(KeyCode::Escape, true);
    Input::InjectKey(KeyCode::Escape, false);
    Engine::Get().RunFor(1.0);
  }
  if (!EventManager::Instance().androidBack.empty()) {
    error = "something stays open over the dress-up screen";
    return false;
  }
  return true;
}

std::string TabPath(int category) {
  return "Canvas/ItemPanel/Tabs/Content/Tab_" + std::to_string(category) + "/Button";
}

// Opens a tab the way a player does (the row scrolled to it, a press and a release on its button), each
// frame timed on its own; false when there is no such button.
bool OpenTab(int index, const dressup::TabInfo* tabs, int count, double* longest = nullptr) {
  auto* row = SceneManager::active()->Find("Canvas/ItemPanel/Tabs")->GetComponent<ScrollRect>();
  if (!row) return false;
  row->horizontalNormalizedPosition(count > 1 ? float(index) / float(count - 1) : 0);
  using Clock = std::chrono::steady_clock;
  auto timed = [&] {
    auto t0 = Clock::now();
    Engine::Get().RunFrame();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (longest) *longest = std::max(*longest, ms);
  };
  timed();
  Node* button = SceneManager::active()->Find(TabPath(tabs[index].category));
  auto* rt = button ? button->GetComponent<RectTransform>() : nullptr;
  if (!rt) return false;
  Rect r = rt->screenRect();
  float x = r.x + r.width / 2, y = float(ScreenHeight()) - (r.y + r.height / 2);
  Input::InjectMouseMove(x, y);
  Input::InjectMouseButton(x, y, true);
  timed();
  Input::InjectMouseButton(x, y, false);
  timed();
  return true;
}

ScrollRect* GridOf(int category) {
  Node* panel = SceneManager::active()->Find("Canvas/ItemPanel/Grids/Panel_" + std::to_string(category));
  return panel ? panel->GetComponent<ScrollRect>() : nullptr;
}

// What one boot of a catalogue size measures: a frame of a finger scrolling the open grid, and the frames
// of each tab opening for the first time (its slide-in and its pictures arriving), at a window's pace.
struct Costs {
  double scrollMs = 0, tabMeanMs = 0, tabLongestMs = 0;
};

bool ScrollByFinger(int frames, double& meanMs, std::string& error) {
  ScrollRect* grid = GridOf(8);
  auto* rt = grid ? grid->node()->GetComponent<RectTransform>() : nullptr;
  if (!rt || !grid->content) {
    error = "no tops grid";
    return false;
  }
  grid->verticalNormalizedPosition(0.5f);  // room to move either way
  Engine::Get().RunFor(1.0);               // the panel has slid in, its pictures are up
  Rect r = rt->screenRect();
  const float x = r.x + r.width / 2, y0 = float(ScreenHeight()) - (r.y + r.height / 2);
  Input::InjectMouseMove(x, y0);
  Input::InjectMouseButton(x, y0, true);
  Engine::Get().RunFrames(2);
  ResetRenderStats();
  using Clock = std::chrono::steady_clock;
  Clock::duration spent{};
  float y = y0;
  for (int i = 0; i < frames; ++i) {
    y += (i / 20) % 2 ? -3.0f : 3.0f;  // up and down a little, the finger held
    Input::InjectMouseMove(x, y);
    auto t0 = Clock::now();
    Engine::Get().RunFrame();
    spent += Clock::now() - t0;
  }
  Input::InjectMouseButton(x, y, false);
  Engine::Get().RunFor(1.0);
  if (GetRenderStats().framesDrawn < frames) {
    error = "a scrolling frame was not drawn";
    return false;
  }
  meanMs = std::chrono::duration<double, std::milli>(spent).count() / frames;
  return true;
}

bool Measure(int times, Costs& costs, std::string& error) {
  if (!Boot(times, error)) return false;
  int count = 0;
  const dressup::TabInfo* tabs = dressup::Tabs(count);
  using Clock = std::chrono::steady_clock;
  double sum = 0, longest = 0;
  long frames = 0;
  int tops = -1;
  for (int i = 0; i < count; ++i) {
    if (tabs[i].category == 8) tops = i;
    if (!OpenTab(i, tabs, count, &longest)) {
      error = "a tab did not open";
      return false;
    }
    if (PanelManager::Instance().currentType != static_cast<BigEquipTypeID>(tabs[i].category)) {
      error = "the tap did not open its tab";
      return false;
    }
    for (int f = 0; f < 45; ++f) {
      auto f0 = Clock::now();
      Engine::Get().RunFrame();
      double ms = std::chrono::duration<double, std::milli>(Clock::now() - f0).count();
      longest = std::max(longest, ms);
      sum += ms;
      ++frames;
      std::this_thread::sleep_until(f0 + std::chrono::microseconds(16667));
    }
  }
  costs.tabMeanMs = frames ? sum / frames : 0;
  costs.tabLongestMs = longest;
  if (tops < 0 || !OpenTab(tops, tabs, count)) {
    error = "the tops tab did not open";
    return false;
  }
  return ScrollByFinger(120, costs.scrollMs, error);
}

// The two catalogue sizes in turns (1x, 10x, 10x, 1x), each figure the mean of its two boots.
void CatalogueAt10xVs1x(benchmark::State& state) {
  std::string error;
  Costs one, ten;
  for (auto _ : state) {
    const int order[] = {1, 10, 10, 1};
    for (int times : order) {
      Costs c;
      if (!Measure(times, c, error)) break;
      Costs& into = times == 1 ? one : ten;
      into.scrollMs += c.scrollMs / 2;
      into.tabMeanMs += c.tabMeanMs / 2;
      into.tabLongestMs = std::max(into.tabLongestMs, c.tabLongestMs);
    }
  }
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench::Report("grid scroll frame at 1x", one.scrollMs, "ms");
  bench::Report("grid scroll frame at 10x", ten.scrollMs, "ms");
  bench::Record("grid scroll frame 10x / 1x", ten.scrollMs / one.scrollMs, "x", 1.3);
  bench::Report("tab opening frame at 1x (mean)", one.tabMeanMs, "ms");
  bench::Report("tab opening frame at 10x (mean)", ten.tabMeanMs, "ms");
  bench::Record("tab opening frame 10x / 1x", ten.tabMeanMs / one.tabMeanMs, "x", 1.3);
  bench::Record("longest tab opening frame at 1x", one.tabLongestMs, "ms", 33);
  bench::Record("longest tab opening frame at 10x", ten.tabLongestMs, "ms", 33);
}

}  // namespace

BENCHMARK(CatalogueAt10xVs1x)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return bench::RunGameBenchmarks(argc, argv, dataDir, "lumoria-bench-catalogue");
}
