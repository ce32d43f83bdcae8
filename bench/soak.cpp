// Memory under long play: the game headless, drawing every frame, tapped at random for a given time
// (20 minutes unless --minutes says otherwise) on whatever button is in view (the exit panel's Quit
// aside; a row of like buttons counts as one choice), with the back key now and then. Every half minute of wall time it prints the resident set
// size; at the end the whole curve, and it exits 1 when the peak went over the ceiling (300 MB).
//   bench_soak [--minutes N] [--ceiling-mb M] [--seed S]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "data/DataManager.h"
#include "platform/core/app.h"
#include "platform/device/input.h"
#include "platform/io/files.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/io/write_queue.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

double ResidentMb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

bool UnderQuit(Node* node) {
  for (; node; node = node->parent())
    if (node->name() == "Quit") return true;
  return false;
}

// Buttons a finger could press now: in view, interactable, not the one that ends the game nor one whose
// middle lies under it (a tap there would land on it).
std::vector<Node*> Pressable() {
  std::vector<Node*> out;
  Scene* scene = SceneManager::active();
  if (!scene) return out;
  Rect quit{};
  if (Node* q = scene->Find("Canvas/ExitPanel/Card/Quit"); q && q->activeInHierarchy())
    if (auto* rect = q->GetComponent<RectTransform>()) quit = rect->screenRect();
  for (Button* button : scene->FindObjectsOfType<Button>()) {
    Node* node = button->node();
    if (!button->interactable || !node->activeInHierarchy() || UnderQuit(node)) continue;
    auto* rect = node->GetComponent<RectTransform>();
    if (!rect) continue;
    const Rect r = rect->screenRect();
    const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
    if (cx < 0 || cy < 0 || cx >= float(ScreenWidth()) || cy >= float(ScreenHeight())) continue;
    if (quit.Contains({cx, cy})) continue;
    out.push_back(node);
  }
  return out;
}

void Press(Node* node, Engine& engine) {
  const Rect r = node->GetComponent<RectTransform>()->screenRect();
  const float x = r.x + r.width * 0.5f, y = float(ScreenHeight()) - r.y - r.height * 0.5f;
  Input::InjectMouseButton(x, y, true);
  engine.RunFrame();
  Input::InjectMouseButton(x, y, false);
  engine.RunFrame();
}

}  // namespace

int main(int argc, char** argv) {
  double minutes = 20, ceilingMb = 300;
  unsigned seed = 26;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--minutes") minutes = std::atof(argv[i + 1]);
    else if (flag == "--ceiling-mb") ceilingMb = std::atof(argv[i + 1]);
    else if (flag == "--seed") seed = unsigned(std::atoi(argv[i + 1]));
  }
  bench::ProgramName() = "soak";
  const std::string scratch = bench::ScratchFolder("lumoria-bench-soak");
  const std::string dataDir = scratch + "/data";
  Resources::SetRoot(std::string(LUMORIA_BUILD_DIR) + "/Resources");
  Settings::Load(Resources::Root() + "/settings.json");
  bench::BootGame(dataDir, 0);
  // Rich enough to buy what it taps, signed in today so the calendar opens only when tapped.
  Prefs::SetString("Coin", DataManager::StoredBalance(1000000));
  Prefs::SetString("Diamond", DataManager::StoredBalance(100000));
  Prefs::SetInt("SignIn", 0);
  Prefs::SetString("SingIntime", "9999-12-31T23:59:59");
  Engine& engine = Engine::Get();
  engine.RunFor(2.5);

  std::mt19937 random(seed);
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::duration<double>(minutes * 60);
  auto nextSample = start;
  struct Sample {
    double minute, mb, gameSeconds;
    long presses;
  };
  std::vector<Sample> curve;
  long presses = 0;
  double peak = 0;
  std::string lastPressed;
  auto nodes = [] {
    long count = 0;
    std::vector<Node*> todo;
    if (Scene* scene = SceneManager::active())
      for (auto& root : scene->roots()) todo.push_back(root.get());
    while (!todo.empty()) {
      Node* n = todo.back();
      todo.pop_back();
      ++count;
      for (auto& child : n->children()) todo.push_back(child.get());
    }
    return count;
  };
  auto sample = [&] {
    const double minute = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60;
    const double mb = ResidentMb();
    peak = std::max(peak, mb);
    curve.push_back({minute, mb, Time::time(), presses});
    std::printf("%6.1f min  %7.1f MB  %9.0f s of play  %7ld presses  textures: %d live, %d resident, %.1f MB of "
                "files; %ld nodes; last press %s\n",
                minute, mb, Time::time(), presses, Texture::LiveCount(), Texture::ResidentCount(),
                double(Texture::ResidentFileBytes()) / (1 << 20), nodes(), lastPressed.c_str());
    std::fflush(stdout);
  };
  while (std::chrono::steady_clock::now() < end) {
    if (std::chrono::steady_clock::now() >= nextSample) {
      sample();
      nextSample += std::chrono::seconds(30);
      // Photographs pile up in the pictures folder; the disk is not what is measured.
      std::error_code ec;
      std::filesystem::remove_all(dataDir + "/pictures", ec);
    }
    // The back key on the exit panel leaves the game: not pressed while it shows.
    Node* exitPanel = SceneManager::active() ? SceneManager::active()->Find("Canvas/ExitPanel") : nullptr;
    auto* exitGroup = exitPanel ? exitPanel->GetComponent<CanvasGroup>() : nullptr;
    const bool exitShown = exitGroup && exitPanel->activeInHierarchy() && exitGroup->alpha > 0;
    if (!exitShown && random() % 10 == 0) {
      Input::InjectKey(KeyCode::Escape, true);
      engine.RunFrame();
      Input::InjectKey(KeyCode::Escape, false);
    } else {
      std::vector<Node*> buttons = Pressable();
      if (!buttons.empty()) {
        // A row of forty colours is one choice among the others, not forty: first a group of buttons
        // (those under one parent), then one of them, so play goes round every screen.
        std::map<Node*, std::vector<Node*>> groups;
        for (Node* b : buttons) groups[b->parent()].push_back(b);
        auto group = std::next(groups.begin(), long(random() % groups.size()));
        Node* button = group->second[random() % group->second.size()];
        lastPressed = button->parent() ? button->parent()->name() + "/" + button->name() : button->name();
        Press(button, engine);
      }
    }
    ++presses;
    engine.RunFrames(1 + int(random() % 8));
    if (engine.quitting()) {
      std::fprintf(stderr, "the game began to quit during play\n");
      bench::Failed("peak memory under random play", "the game began to quit during play");
      bench::RemoveFolder(scratch);
      return 2;
    }
  }
  sample();
  WriteQueue::Stop();
  const double first = curve.front().mb, last = curve.back().mb;
  std::printf("soak: %.1f minutes, %ld presses, %.0f s of play; RSS %.1f MB at start, %.1f MB at the end, "
              "%.1f MB at most (ceiling %.0f MB): %s\n",
              curve.back().minute, presses, Time::time(), first, last, peak, ceilingMb,
              peak <= ceilingMb ? "within" : "OVER");
  bench::Record("peak memory under random play, " + std::to_string(int(minutes + 0.5)) + " min", peak, "MB",
                ceilingMb);
  bench::Report("memory at the end less at the start", last - first, "MB");
  engine.Reset();
  Prefs::Close();
  bench::RemoveFolder(scratch);
  return bench::Verdict();
}
