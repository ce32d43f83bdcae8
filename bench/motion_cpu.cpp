// What a moving screen costs in a real window: the share of one core the game takes with the calendar
// open (its double button pulsing), the purchase dialog open (its shine turning), the sticker's caret
// blinking while typing, a time answer that takes ten seconds, and a still screen; and how many frames a
// second panels the player opens show while they open (a half-second dialog, the calendar's 0.3 s fade).
// Needs a display (DISPLAY); the renderer is SDL's choice unless SDL_RENDER_DRIVER names one (software,
// opengl). Exits 1 when a figure misses its target.
//
//   bench_motion_cpu [seconds per screen]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/Game.h"
#include "bench/bench_verdict.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "economy/PayController.h"
#include "platform/core/app.h"
#include "platform/core/routines.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/io/web.h"
#include "platform/render/render.h"
#include "platform/render/render_backend.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"
#include "shell/ui/Kit.h"
#include "signin/NetQiandao.h"

using namespace platform;

namespace {

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// The desktop loop (Engine::Run) for the given wall seconds.
void RunLoop(double seconds) {
  auto& e = Engine::Get();
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end && !e.quitRequested()) {
    e.RunFrame();
    double left = std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
    double wait = e.SecondsUntilNextFrame();
    if (wait > 0 && left > 0) e.WaitForNextFrame(std::min(wait, left));
  }
}

struct Figure {
  double cpu = 0;  // share of one core
  long frames = 0;
  long drawn = 0;
  long regions = GetRenderStats().regionFrames;
  double share = double(GetRenderStats().pixelsDrawn) /
                 (std::max(1L, GetRenderStats().framesDrawn) * double(ScreenWidth()) * ScreenHeight());
};

Figure Measure(double seconds) {
  RunLoop(0.5);  // what opening it costs is not the screen's
  ResetRenderStats();
  long f0 = Time::frameCount();
  double c0 = CpuSeconds();
  auto w0 = std::chrono::steady_clock::now();
  RunLoop(seconds);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
  return {(CpuSeconds() - c0) / wall, Time::frameCount() - f0, GetRenderStats().framesDrawn};
}

// Accepts connections and answers none of them (a time service that takes its time).
class SilentServer {
 public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 4);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~SilentServer() { close(fd_); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/time"; }

 private:
  int fd_ = -1, port_ = 0;
};

class Waiter : public Component {
 public:
  std::shared_ptr<WebRequest> request;
  Routine Wait() { co_await request; }
};

std::string g_renderer;

void Report(const char* screen, const Figure& f, double limit) {
  bool ok = f.cpu <= limit;
  bench::Record(std::string(screen) + ", " + g_renderer, f.cpu * 100, "% of a core", limit * 100);
  std::printf("%-34s %6.2f %% of a core (target <= %4.1f %%)  frames %5ld  drawn %5ld (by regions %ld, "
              "%.0f %% of the screen each)  %s\n",
              screen, f.cpu * 100, limit * 100, f.frames, f.drawn, f.regions, f.share * 100, ok ? "ok" : "MISSED");
}

// A panel the player opens shows every frame while it opens: frames drawn from the tap until its fade
// ends, over that time, at least 90 % of the display's rate.
void ReportOpening(const char* what, TweenAnimation* fade, int hz) {
  auto& e = Engine::Get();
  ResetRenderStats();
  fade->DOPlayForward();
  auto t0 = std::chrono::steady_clock::now();
  e.RunFrame();
  while (fade->isPlaying() && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(3)) {
    double wait = e.SecondsUntilNextFrame();
    if (wait > 0) e.WaitForNextFrame(wait);
    e.RunFrame();
  }
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const RenderStats stats = GetRenderStats();
  const double shown = stats.framesDrawn / took;
  const bool ok = shown >= 0.9 * hz;
  bench::Record(std::string(what) + ", frames a second, " + g_renderer, shown, "frames/s", 0.9 * hz, false);
  std::printf("%-34s %6.1f frames a second (target >= %4.1f)  %ld frames in %.3f s (%ld over the screen "
              "beneath, copied)  %s\n",
              what, shown, 0.9 * hz, stats.framesDrawn, took, stats.underlayFrames, ok ? "ok" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  bench::ProgramName() = "motion_cpu";
  if (!std::getenv("DISPLAY")) {
    bench::Failed("moving screens", "needs a display (DISPLAY)");
    return bench::Verdict();
  }
  LogQuietStderr(true);
  std::string dataDir = bench::ScratchFolder("lumoria-bench-motion");
  std::filesystem::create_directories(dataDir + "/pictures");
  Files::SetDataPath(dataDir);
  Files::SetPicturesPath(dataDir + "/pictures");
  Resources::SetRoot(std::string(LUMORIA_BUILD_DIR) + "/Resources");
  Settings::Load(Resources::Root() + "/settings.json");
  EngineOptions o;
  o.headless = false;
  o.fixedStep = false;
  o.dataDir = dataDir;
  o.windowSizeGiven = true;
  Engine& engine = Engine::Get();
  engine.Init(o);
  StartPresentation(o);
  Prefs::Open(dataDir + "/prefs.db");
  app::RegisterGame();
  SceneManager::LoadScene(app::kFirstScene);
  auto start = std::chrono::steady_clock::now();
  while (SceneManager::active()->name() != "Start" && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
    RunLoop(0.1);
  RunLoop(4.0);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(backend::Renderer(), &info);
  SDL_DisplayMode mode{};
  int hz = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  g_renderer = info.name;
  std::printf("renderer %s, window %dx%d, display %d Hz, %.1f s a screen\n", info.name, o.windowWidth,
              o.windowHeight, hz, seconds);

  // The calendar opens by itself on the first start of a day: closed first, for the still screen.
  NetQiandao* calendar = NetQiandao::_instance;
  if (!calendar || !calendar->qianDao) {
    bench::Failed("calendar open, " + g_renderer, "no calendar");
    return bench::Verdict();
  }
  calendar->qianDao->DOPlayBackwards();
  RunLoop(1.0);
  Report("still screen", Measure(seconds), 0.03);

  // The calendar of daily gifts, its double button pulsing.
  calendar->qianDao->DOPlayForward();
  if (auto* pulse = calendar->DoubleSignin ? calendar->DoubleSignin->node()->GetComponent<TweenAnimation>() : nullptr)
    pulse->DOPlay();
  Report("calendar open", Measure(seconds), 0.15);
  calendar->qianDao->DOPlayBackwards();
  RunLoop(1.0);

  // Panels the player opens: every frame of their opening, from the tap to the last frame of the fade.
  // A dialog that takes half a second, and the calendar (its 0.3 s) opened from its button.
  {
    ui_kit::Panel dialog = ui_kit::Modal(SceneManager::active()->Find("Canvas"), {.name = "BenchDialog"});
    dialog.tween->duration = 0.5f;
    ui_kit::BoldText(ui_kit::Box(dialog.card, "Title", {0.5f, 1}, {0, -80}, {700, 100}), "Half a second",
                     style::text::kTitle, style::kInk);
    ui_kit::PillButton(dialog.card, {.name = "OK", .label = "OK", .pos = {0, 80}, .anchor = {0.5f, 0}});
    RunLoop(0.5);
    ReportOpening("panel opening (0.5 s)", dialog.tween, hz);
    dialog.tween->DOPlayBackwards();
    RunLoop(1.0);
    ReportOpening("calendar opening (0.3 s)", calendar->qianDao.get(), hz);
    calendar->qianDao->DOPlayBackwards();
    RunLoop(1.0);
  }

  // The purchase dialog with its shine.
  if (PayController::_instance) {
    PayController::_instance->PayAnimPlay(true);
    Report("purchase dialog open", Measure(seconds), 0.15);
    PayController::_instance->PayAnimPlay(false);
    RunLoop(1.0);
  } else {
    bench::Failed("purchase dialog open, " + g_renderer, "no purchase dialog");
  }

  // Typing into the sticker: its field focused, the caret blinking, a letter a second.
  InputField* field = nullptr;
  for (auto* f : SceneManager::active()->FindObjectsOfType<InputField>(true))
    if (f->node()->path().find("Font") != std::string::npos || !field) field = f;
  if (field) {
    for (Node* n = field->node(); n; n = n->parent()) n->SetActive(true);
    RunLoop(0.5);
    field->ActivateInputField();
    RunLoop(0.5);
    ResetRenderStats();
    long f0 = Time::frameCount();
    double c0 = CpuSeconds();
    auto w0 = std::chrono::steady_clock::now();
    for (int i = 0; i < int(seconds); ++i) {
      field->text(field->text() + "a");
      RunLoop(1.0);
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    Report("typing with the caret blinking",
           {(CpuSeconds() - c0) / wall, Time::frameCount() - f0, GetRenderStats().framesDrawn}, 0.03);
    field->DeactivateInputField();
    RunLoop(0.5);
  } else {
    bench::Failed("typing with the caret blinking, " + g_renderer, "no text field");
  }

  // A time answer that takes ten seconds.
  {
    SilentServer server;
    Node* node = SceneManager::active()->CreateRoot("BenchWaiter");
    auto* waiter = node->AddComponent<Waiter>();
    waiter->request = WebRequest::Get(server.url(), 10.0f);
    waiter->StartCoroutine(waiter->Wait());
    RunLoop(0.2);
    ResetRenderStats();
    long f0 = Time::frameCount();
    double c0 = CpuSeconds();
    auto w0 = std::chrono::steady_clock::now();
    RunLoop(9.5);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    Report("waiting 10 s for a time answer",
           {(CpuSeconds() - c0) / wall, Time::frameCount() - f0, GetRenderStats().framesDrawn}, 0.05);
    RunLoop(1.0);
  }

  Engine::Get().Reset();
  Prefs::Close();
  bench::RemoveFolder(dataDir);
  return bench::Verdict();
}
