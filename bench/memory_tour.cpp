// Peak resident memory after touring every screen in a real window: every dress-up tab with its grid
// scrolled to the end, the outfit slots, the shop and its tabs, the calendar, the room with every tab and
// grid, the room slots. Once with the shipped catalogue (target: at most 250 MB) and once with one ten
// times larger (target: at most 300 MB). Each tour runs in a process of its own (the peak is a process's),
// the program starting itself again for each; a display is needed (scripts/bench starts Xvfb).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/FrameImage.h"
#include "bench/bench_support.h"
#include "bench/scaled_catalogue.h"
#include "dressup/DressupScreen.h"
#include "room/RoomScreen.h"

using namespace platform;

namespace {

long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

bool Tap(const std::string& path, double settle = 0.5) {
  std::string error;
  bool ok = RunAutomationText("tap " + path + "\nwait " + std::to_string(settle) + "\n", "tour", &error) == 0;
  if (!ok) std::fprintf(stderr, "tour: %s\n", error.c_str());
  return ok;
}

void ScrollRow(const std::string& row, float at) {
  if (Node* n = SceneManager::active()->Find(row))
    if (auto* sr = n->GetComponent<ScrollRect>()) sr->horizontalNormalizedPosition(at);
  Engine::Get().RunFrames(2);
}

void ScrollGrid(const std::string& panel) {
  Node* n = SceneManager::active()->Find(panel);
  auto* sr = n ? n->GetComponent<ScrollRect>() : nullptr;
  if (!sr) return;
  for (float at = 1; at >= 0; at -= 0.25f) {
    sr->verticalNormalizedPosition(at);
    Engine::Get().RunFor(0.1);
  }
}

// The whole tour; false (with a line on stderr) when a step could not be taken.
bool Tour() {
  int count = 0;
  const dressup::TabInfo* tabs = dressup::Tabs(count);
  for (int i = 0; i < count; ++i) {
    ScrollRow("Canvas/ItemPanel/Tabs", count > 1 ? float(i) / float(count - 1) : 0);
    if (!Tap("Canvas/ItemPanel/Tabs/Content/Tab_" + std::to_string(tabs[i].category) + "/Button", 0.4)) return false;
    ScrollGrid("Canvas/ItemPanel/Grids/Panel_" + std::to_string(tabs[i].category));
  }
  if (!bench::CloseOpenPanels()) return false;
  if (!Tap("Canvas/DressupSaves/Outfits", 0.8) || !bench::CloseOpenPanels()) return false;
  if (!Tap("Canvas/CurrencyBar/ShopButton", 0.8)) return false;
  for (const char* tab : {"Canvas/Store/Tabs/RoomShop", "Canvas/Store/Tabs/Gold", "Canvas/Store/Tabs/Shop"})
    if (!Tap(tab, 0.6)) return false;
  if (!bench::CloseOpenPanels()) return false;
  if (!Tap("Canvas/SignInButton", 0.8) || !bench::CloseOpenPanels()) return false;
  if (!Tap("Canvas/ToRoom", 1.0)) return false;
  const RoomEquipTypeID rooms[] = {RoomEquipTypeID::墙面, RoomEquipTypeID::地板, RoomEquipTypeID::家具,
                                   RoomEquipTypeID::门窗, RoomEquipTypeID::地毯, RoomEquipTypeID::灯饰,
                                   RoomEquipTypeID::挂件, RoomEquipTypeID::物品};
  int n = 0;
  for (RoomEquipTypeID category : rooms) {
    ScrollRow("Canvas/RoomUI/ItemPanel/Tabs", float(++n) / 9.0f);
    std::string path = room::TabPath(category);
    if (!Tap(path, 0.4)) return false;
    ScrollGrid(path.substr(0, path.find("/Tabs/")) + "/Grids/Panel_" +
               path.substr(path.find("Tab_") + 4, path.rfind("/Button") - path.find("Tab_") - 4));
  }
  if (!Tap("Canvas/RoomUI/Rooms", 0.8)) return false;
  bench::CloseOpenPanels();  // the room slots, then the room itself
  return true;
}

// One tour in this process: boots the game in a window on the catalogue times the shipped one.
int TourProcess(int times) {
  const std::string scratch = bench::ScratchFolder("lumoria-bench-tour");
  const std::string dataDir = scratch + "/data";
  const std::string resources = bench::ScaledResources(times, scratch);
  if (resources.empty()) {
    std::fprintf(stderr, "tour: cannot build the catalogue\n");
    return 2;
  }
  Resources::SetRoot(resources);
  Settings::Load(bench::kBuilt + "/settings.json");
  bench::ResetGame(dataDir);
  Files::SetPicturesPath(dataDir + "/pictures");
  EngineOptions o;
  o.headless = false;
  o.fixedStep = true;
  o.dataDir = dataDir;
  Engine& engine = Engine::Get();
  engine.Init(o);
  StartPresentation(o);
  Prefs::Open(dataDir + "/prefs.db");
  app::RegisterGame();
  SceneManager::LoadScene(app::kFirstScene);
  for (int i = 0; i < 3000 && SceneManager::active()->name() != "Start"; ++i) engine.RunFrame();
  engine.RunFor(2.5);
  bool ok = bench::CloseOpenPanels() && Tour();
  const long kb = PeakResidentKb();
  engine.Reset();
  Prefs::Close();
  bench::RemoveFolder(scratch);
  if (!ok) return 2;
  std::printf("peak_kb %ld\n", kb);
  return 0;
}

// Starts this program again for one tour and reads its peak; -1 when the tour failed.
double TourPeakMb(const char* self, int times) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    dup2(pipefd[1], STDOUT_FILENO);
    close(pipefd[0]);
    std::string arg = std::to_string(times);
    execl(self, self, "--tour", arg.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipefd[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(pipefd[0]);
  int status = 0;
  waitpid(child, &status, 0);
  auto at = out.find("peak_kb ");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) return -1;
  return std::atol(out.c_str() + at + 8) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  LogQuietStderr(true);
  if (argc == 3 && std::string(argv[1]) == "--tour") return TourProcess(std::atoi(argv[2]));
  bench::ProgramName() = "memory_tour";
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!std::getenv("DISPLAY") || (driver && std::string(driver) == "dummy")) {
    bench::Failed("peak memory touring every screen", "no display for a window");
    return bench::Verdict();
  }
  for (auto [times, target] : {std::pair{1, 250.0}, std::pair{10, 300.0}}) {
    const std::string name = "peak memory touring every screen at " + std::to_string(times) + "x";
    double mb = TourPeakMb("/proc/self/exe", times);
    if (mb < 0)
      bench::Failed(name, "the tour could not be taken");
    else
      bench::Record(name, mb, "MB", target);
  }
  return bench::Verdict();
}
