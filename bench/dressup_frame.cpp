// The dress-up screen idling, the day's calendar closed first: one frame with every grid filled and one
// shown, against the same frame with the grids hidden (in turns; reported); and the peak resident
// memory after every tab was opened and every grid scrolled to its end (at most 250 MB).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/FrameImage.h"
#include "app/Game.h"
#include "bench/bench_support.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "shell/screen/AssetsManager.h"
#include "dressup/DressupScreen.h"
#include "shell/screen/PanelManager.h"
#include "platform/core/app.h"
#include "platform/host/automation.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/render/render.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/ui/ui.h"
#include "shell/screen/FireBasemgr.h"

using namespace platform;

namespace {

std::string dataDir;
// Shared by both benchmarks: the game boots once per process, and the second benchmark carries on
// from the state the first one left.
bool booted = false;

// Panels are closed on every call, not just after booting. On false the error is already set on
// the state, so the caller only has to return.
bool Boot(benchmark::State& state) {
  if (!booted) {
    booted = true;
    bench::BootGame(dataDir);
  }
  if (!bench::CloseOpenPanels()) {
    state.SkipWithError("a panel of the start stays open");
    return false;
  }
  return true;
}

// The outcome of the script is not returned, so callers check PanelShown afterwards. The one frame
// lets the tap be handled.
void Tap(const std::string& path) {
  RunAutomationText("tap " + path + "\nframes 1\n", "bench");
}

// Category 8 gives "Canvas/ItemPanel/Tabs/Content/Tab_8/Button".
std::string TabPath(int category) {
  return "Canvas/ItemPanel/Tabs/Content/Tab_" + std::to_string(category) + "/Button";
}

Node* Grids() {
  return SceneManager::active()->Find("Canvas/ItemPanel/Grids");
}

// A panel that does not exist counts as not shown.
bool PanelShown(int category) {
  Node* panel = SceneManager::active()->Find("Canvas/ItemPanel/Grids/Panel_" + std::to_string(category));
  return panel && panel->activeInHierarchy();
}

// The grids are switched on and the tab row is scrolled to its start before the tap; the half
// second after it gives the panel time to appear before the check.
bool ShowTops() {
  Grids()->SetActive(true);
  SceneManager::active()
      ->Find("Canvas/ItemPanel/Tabs")
      ->GetComponent<ScrollRect>()
      ->horizontalNormalizedPosition(0);
  Tap(TabPath(8));
  Engine::Get().RunFor(0.5);
  return PanelShown(8);
}

void FrameGridsShownVsHidden(benchmark::State& state) {
  if (!Boot(state)) return;
  if (!ShowTops()) {
    state.SkipWithError("the Tops tab did not open its grid");
    return;
  }
  for (auto _ : state) {
    // The hidden side switches the grids back on within its own turn, so the next shown frame
    // finds them active, and its figure includes both switches. Looking them up again while they
    // are off relies on Find returning inactive nodes too.
    auto [shown, hidden] = bench::Alternate(
        60, [] { Engine::Get().RunFrame(); },
        [] {
          Grids()->SetActive(false);
          Engine::Get().RunFrame();
          Grids()->SetActive(true);
        });
    bench::Report("dress-up frame, grids shown", shown * 1e3, "ms");
    bench::Report("dress-up frame, grids hidden", hidden * 1e3, "ms");
  }
}

// Linux lists the peak resident set as a line such as "VmHWM:   204800 kB". Cutting the six
// characters of the label leaves the number, and stol skips the spaces before it and stops at the
// unit. Without such a line the result is -1.
long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// The peak belongs to the whole process and never falls, so it also covers booting and whatever
// ran earlier, not just the tour of the tabs.
void PeakMemoryAllTabs(benchmark::State& state) {
  if (!Boot(state)) return;
  int count = 0;
  const dressup::TabInfo* tabs = dressup::Tabs(count);
  for (auto _ : state) {
    auto* row = SceneManager::active()->Find("Canvas/ItemPanel/Tabs")->GetComponent<ScrollRect>();
    for (int i = 0; i < count; ++i) {
      // Spreads the stops evenly from 0 for the first tab to 1 for the last: with 11 tabs, i = 5
      // gives 0.5. The cast keeps the division from being done in integers.
      row->horizontalNormalizedPosition(static_cast<float>(i) / (count - 1));
      Engine::Get().RunFrame();
      Tap(TabPath(tabs[i].category));
      // A panel not up after the tap's single frame gets 0.4 s more before it counts as failed.
      if (!PanelShown(tabs[i].category)) Engine::Get().RunFor(0.4);
      if (!PanelShown(tabs[i].category)) {
        state.SkipWithError(("tab " + std::to_string(tabs[i].category) + " did not open its grid").c_str());
        return;
      }
      Node* panel =
          SceneManager::active()->Find("Canvas/ItemPanel/Grids/Panel_" + std::to_string(tabs[i].category));
      auto* scroll = panel->GetComponent<ScrollRect>();
      // Stops at 1, 0.75, 0.5, 0.25 and 0. A quarter is exact in binary, so the last step lands on
      // 0 and is not lost to rounding.
      for (float at = 1; at >= 0; at -= 0.25f) {
        scroll->verticalNormalizedPosition(at);
        Engine::Get().RunFrames(3);
      }
    }
  }
  // Kilobytes to megabytes: 204800 becomes 200, against the limit of 250.
  const double mb = PeakResidentKb() / 1024.0;
  state.counters["peak_MB"] = mb;
  bench::Record("peak resident memory, every tab and grid", mb, "MB", 250);
}

}  // namespace

// One iteration is enough, because the 60 rounds are run inside it.
BENCHMARK(FrameGridsShownVsHidden)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PeakMemoryAllTabs)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return bench::RunGameBenchmarks(argc, argv, dataDir, "lumoria-bench-dressup");
}
