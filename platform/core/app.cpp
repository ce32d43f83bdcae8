#include "platform/core/app.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "platform/core/engine_impl.h"
#include "platform/io/log.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/io/web.h"

#ifndef LUMORIA_VERSION
#define LUMORIA_VERSION "0.0.0"
#endif

namespace platform {

void LogHandlerError(const char* what, const Component* c, const char* message) {
  std::string where = c ? c->TypeName() : std::string("engine");
  if (c && c->node()) where += " on " + c->node()->path();
  LogError() << what << " of " << where << " failed: " << message;
}

// ---------------------------------------------------------------- Engine

Engine::Impl* g_engine_impl = nullptr;

Engine::Impl::Impl() {
  g_engine_impl = this;
}

Engine::Impl::~Impl() {
  // Scene first, while the lists its components leave are still here.
  active_scene.reset();
  if (g_engine_impl == this) g_engine_impl = nullptr;
}

void Engine::Impl::Unregister(Component* c) {
  if (c->update_slot_ >= 0 && c->update_slot_ < static_cast<int>(update_list.size()))
    update_list[c->update_slot_] = nullptr;
  if (c->late_slot_ >= 0 && c->late_slot_ < static_cast<int>(late_list.size()))
    late_list[c->late_slot_] = nullptr;
  for (auto& p : start_pending)
    if (p == c) p = nullptr;
  c->update_slot_ = c->late_slot_ = -1;
  lists_dirty = true;
}

void Engine::Impl::CompactLists() {
  auto compact = [](std::vector<Component*>& list, int Component::*slot) {
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      list[out] = list[i];
      list[out]->*slot = static_cast<int>(out);
      ++out;
    }
    list.resize(out);
  };
  compact(update_list, &Component::update_slot_);
  compact(late_list, &Component::late_slot_);
  std::erase(start_pending, nullptr);
  lists_dirty = false;
}

Engine& Engine::Get() {
  static Engine engine;
  return engine;
}

Engine::Engine() : impl_(std::make_unique<Impl>()) {}
Engine::~Engine() = default;

void Engine::Init(const EngineOptions& options) {
  options_ = options;
  impl_->start = impl_->last_frame = std::chrono::steady_clock::now();
  quit_ = false;
  quit_asked_ = false;
}

void Engine::Reset() {
  // The scene goes while the modules still run: what it holds (sound clips, textures) is freed by the
  // services that made it, not after they have closed.
  if (impl_->active_scene) {
    for (auto& r : impl_->active_scene->roots()) impl_->NotifyDestroyed(*r);
  }
  for (auto& r : impl_->routines)
    if (r.handle) r.handle.destroy();
  impl_->routines.clear();
  impl_->active_scene.reset();
  for (auto& m : modules_) m->Shutdown();
  modules_.clear();
  impl_.reset();
  impl_ = std::make_unique<Impl>();
  quit_ = false;
  quit_asked_ = false;
  quit_guards_.clear();
  in_frame_ = false;
}

void Engine::AddModule(std::unique_ptr<EngineModule> module) {
  modules_.push_back(std::move(module));
}

void Engine::RegisterComponent(Component* c) {
  impl_->components.emplace_back(c);
  impl_->start_pending.push_back(c);
  if (c->has_update_) {
    c->update_slot_ = static_cast<int>(impl_->update_list.size());
    impl_->update_list.push_back(c);
  }
  if (c->has_late_update_) {
    c->late_slot_ = static_cast<int>(impl_->late_list.size());
    impl_->late_list.push_back(c);
  }
}

void Engine::QueueDestroy(Object* object) {
  impl_->destroy_queue.emplace_back(object);
  if (!in_frame_) DestroyPending();
}

void Engine::Impl::Awaken(Component* c) {
  if (c->awoken_) return;
  c->awoken_ = true;
  Guarded("Awake", c, [&] { c->Awake(); });
  if (c->enabled_ && c->node_ && c->node_->activeInHierarchy()) {
    c->enabled_called_ = true;
    Guarded("OnEnable", c, [&] { c->OnEnable(); });
  }
}

void Engine::Impl::EndConstruction() {
  if (--construction_depth > 0) return;
  // Every creation handler of what was just built runs before anything else sees it.
  std::vector<Ref<Component>> batch;
  batch.swap(pending_awake);
  for (auto& ref : batch) {
    Component* c = ref.get();
    if (c && c->node() && c->node()->activeInHierarchy()) Awaken(c);
  }
}

void Engine::Impl::NotifyDestroyed(Node& node) {
  for (size_t i = 0; i < node.children().size(); ++i) NotifyDestroyed(*node.children()[i]);
  for (auto& c : node.components()) {
    StopRoutinesOf(c.get());
    if (c->awoken_) {
      if (c->enabled_ && node.activeInHierarchy()) Guarded("OnDisable", c.get(), [&] { c->OnDisable(); });
      Guarded("OnDestroy", c.get(), [&] { c->OnDestroy(); });
    }
  }
}

void Engine::DestroyPending() {
  // Destruction handlers may destroy more; keep going until the queue is empty.
  if (impl_->destroy_queue.empty()) return;
  impl_->components_dirty = true;
  while (!impl_->destroy_queue.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(impl_->destroy_queue);
    for (auto& ref : batch) {
      Object* object = ref.get();
      if (!object) continue;
      if (auto* node = dynamic_cast<Node*>(object)) {
        impl_->NotifyDestroyed(*node);
        if (!ref) continue;
        std::unique_ptr<Node> owned = node->DetachFromParent();
        owned.reset();
      } else if (auto* c = dynamic_cast<Component*>(object)) {
        impl_->StopRoutinesOf(c);
        if (c->awoken_) {
          if (c->isActiveAndEnabled()) Guarded("OnDisable", c, [&] { c->OnDisable(); });
          Guarded("OnDestroy", c, [&] { c->OnDestroy(); });
        }
        if (!ref) continue;
        Node* owner = c->node();
        auto& list = owner->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
      }
    }
  }
}

void Engine::RunFrame() {
  auto& impl = *impl_;
  in_frame_ = true;
  // Clock.
  auto now = std::chrono::steady_clock::now();
  // Time spent asleep between frames counts into the clock (timers fire on time) but not into the
  // frame's delta (a tween does not jump by the length of a rest).
  double slept = slept_;
  slept_ = 0;
  if (options_.fixedStep) {
    impl.delta = Time_kFixed;
    impl.realtime += Time_kFixed + slept;
  } else {
    float measured = std::chrono::duration<float>(now - impl.last_frame).count();
    slept = std::min<double>(slept, measured);
    impl.delta = std::clamp(measured - float(slept), 0.0f, 0.1f);
  }
  impl.last_frame = now;
  impl.time += impl.delta + slept;
  frame_requested_ = false;
  wake_at_ = std::numeric_limits<double>::infinity();
  ++impl.frame;
  Resources::Pump(impl.frame);

  // 1-2. Input and pointer events.
  for (auto& m : modules_) m->PollEvents();
  for (auto& m : modules_) m->DeliverPointer();

  // 3. First-frame handlers, then per-frame handlers. Components created during this step wait.
  size_t pending = impl.start_pending.size();
  for (size_t i = 0; i < pending; ++i) {
    Component* c = impl.start_pending[i];
    if (c && c->awoken_ && c->isActiveAndEnabled()) {
      impl.start_pending[i] = nullptr;
      impl.lists_dirty = true;
      c->started_ = true;
      Guarded("Start", c, [&] { c->Start(); });
    }
  }
  size_t count = impl.update_list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = impl.update_list[i];
    if (c && c->runnable_ && c->started_) Guarded("Update", c, [&] { c->Update(); });
  }

  // 4. Routines, delayed calls, finished background work.
  WebRequest::DeliverCompleted();
  impl.StepLoads();
  impl.StepRoutines();
  impl.StepCalls();

  // 5. After-frame handlers.
  size_t late_count = impl.late_list.size();
  for (size_t i = 0; i < late_count; ++i) {
    Component* c = impl.late_list[i];
    if (c && c->runnable_ && c->started_) Guarded("LateUpdate", c, [&] { c->LateUpdate(); });
  }

  // 6. Tweens and rendering.
  for (auto& m : modules_) m->AdvanceTweens(impl.delta);
  for (auto& m : modules_) m->Render();

  // 7. Deferred destruction, then a pending scene switch (a load that a routine of this frame allowed
  // switches now, not a frame later).
  DestroyPending();
  impl.QueueReadyLoad();
  if (!impl.pending_scene.empty()) {
    std::string name;
    name.swap(impl.pending_scene);
    impl.ActivateScene(name);
  }
  if (!impl.held_after_activation.empty() && impl.frame >= impl.release_held_at)
    impl.held_after_activation.clear();
  if (impl.components_dirty) {
    std::erase_if(impl.components, [](const Ref<Component>& r) { return !r; });
    impl.components_dirty = false;
  }
  if (impl.lists_dirty) impl.CompactLists();
  in_frame_ = false;
  for (auto& m : modules_) m->EndFrame();
  CheckQuit();
}

void Engine::Quit() {
  if (!quit_asked_) {
    quit_asked_ = true;
    // Long enough for any write that waits a frame or two; short enough that a stuck one cannot keep
    // the window from closing.
    quit_deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  }
  // Within a frame the rest of it may still start a save (a tap delivered after the key): the frame's
  // end decides.
  if (in_frame_)
    RequestFrame();
  else
    CheckQuit();
}

void Engine::AddQuitGuard(std::function<bool()> busy) {
  if (busy) quit_guards_.push_back(std::move(busy));
}

void Engine::CheckQuit() {
  if (!quit_asked_ || quit_) return;
  bool busy = false;
  for (auto& guard : quit_guards_) {
    try {
      busy = busy || guard();
    } catch (const std::exception& e) {
      LogError() << "a quit guard failed: " << e.what();
    }
  }
  if (!busy || std::chrono::steady_clock::now() >= quit_deadline_) {
    if (busy) LogWarning() << "quitting with work still pending";
    quit_ = true;
    return;
  }
  RequestFrame();
}

void Engine::RunFrames(int n) {
  for (int i = 0; i < n && !quit_; ++i) RunFrame();
}

void Engine::RunFor(double seconds) {
  double end = impl_->time + seconds - 1e-9;
  while (impl_->time < end && !quit_) RunFrame();
}

void Engine::Run() {
  // A window paces itself with vsync (or its frame cap); headless runs without a script keep to 60
  // frames a second rather than spinning a core. Nothing to do: sleep until something needs a frame.
  while (!quit_) {
    auto start = std::chrono::steady_clock::now();
    RunFrame();
    if (quit_) break;
    double wait = SecondsUntilNextFrame();
    if (wait > 0) {
      WaitForNextFrame(wait);
    } else if (options_.headless) {
      std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
  }
}

void Engine::WakeAt(double time) {
  wake_at_ = std::min(wake_at_, time);
}

double Engine::SecondsUntilNextFrame() const {
  const auto& i = *impl_;
  if (quit_ || frame_requested_) return 0;
  // Work that goes on by itself from frame to frame.
  if (!i.loads.empty() || !i.pending_scene.empty() || !i.held_after_activation.empty() ||
      !i.destroy_queue.empty() || !i.pending_awake.empty())
    return 0;
  for (Component* c : i.start_pending)
    if (c && c->awoken_ && c->isActiveAndEnabled()) return 0;  // its first frame is due
  if (Resources::HasPending() || WebRequest::InFlight() > 0) return 0;
  double next = wake_at_;
  for (auto& r : i.routines) {
    if (!r.handle) continue;
    const RoutineWait& w = r.handle.promise().wait;
    if (w.kind != RoutineWait::Kind::Seconds) return 0;  // a frame or a condition: polled every frame
    next = std::min(next, w.until);
  }
  for (auto& c : i.calls)
    if (!c.cancelled && c.owner) next = std::min(next, c.due);
  if (std::isinf(next)) return next;
  return std::max(0.0, next - i.time);
}

double Engine::WaitForNextFrame(double seconds) {
  if (!(seconds > 0)) return 0;
  // Long rests are taken in pieces so a clock that jumps (a suspended laptop) is looked at again.
  seconds = std::min(seconds, 5.0);
  std::optional<double> waited;
  for (auto& m : modules_)
    if ((waited = m->WaitForEvents(seconds))) break;
  if (!waited) {
    auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  double credit = std::max(0.0, *waited);
  // With the fixed step the next frame adds its own step: land on the due time, not one step past it.
  if (options_.fixedStep) credit = std::max(0.0, credit - Time_kFixed);
  slept_ += credit;
  return *waited;
}

void Engine::AdvanceClock(double seconds) {
  impl_->time += seconds;
  impl_->realtime += seconds;
}

void Engine::SendFocus(bool hasFocus) {
  for (auto& ref : impl_->components) {
    Component* c = ref.get();
    if (c && c->awoken_ && c->isActiveAndEnabled())
      Guarded("OnApplicationFocus", c, [&] { c->OnApplicationFocus(hasFocus); });
  }
}

void Engine::SendPause(bool paused) {
  for (auto& ref : impl_->components) {
    Component* c = ref.get();
    if (c && c->awoken_ && c->isActiveAndEnabled())
      Guarded("OnApplicationPause", c, [&] { c->OnApplicationPause(paused); });
  }
}

// ---------------------------------------------------------------- Scenes

float SceneLoad::progress() const {
  if (done_) return 1.0f;
  if (total_ == 0) return requested_frame_ < Time::frameCount() ? 0.9f : 0.0f;
  return 0.9f * static_cast<float>(loaded_) / static_cast<float>(total_);
}

void SceneManager::Register(const std::string& name, Builder builder, std::vector<std::string> preload) {
  Engine::Get().impl().scenes[name] = {std::move(builder), std::move(preload)};
}

bool SceneManager::Has(const std::string& name) {
  return Engine::Get().impl().scenes.count(name) > 0;
}

Scene* SceneManager::active() {
  return Engine::Get().impl().active_scene.get();
}

void SceneManager::LoadScene(const std::string& name) {
  auto& engine = Engine::Get();
  if (!Has(name)) throw std::invalid_argument("no scene named " + name);
  if (engine.inFrame()) {
    engine.impl().pending_scene = name;
  } else {
    engine.impl().ActivateScene(name);
  }
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  auto& impl = Engine::Get().impl();
  auto it = impl.scenes.find(name);
  if (it == impl.scenes.end()) throw std::invalid_argument("no scene named " + name);
  auto load = std::make_shared<SceneLoad>();
  load->name_ = name;
  load->total_ = static_cast<int>(it->second.preload.size());
  load->requested_frame_ = impl.frame;
  impl.loads.push_back(load);
  return load;
}

void SceneManager::SetPreloader(Preloader preloader) {
  Engine::Get().impl().preloader = std::move(preloader);
}

void Engine::Impl::StepLoads() {
  for (auto& load : loads) {
    if (load->done_ || load->requested_frame_ >= frame) continue;
    const auto& list = scenes[load->name_].preload;
    // Warm resources for a few milliseconds a frame so the loading screen keeps animating.
    auto budget_end = std::chrono::steady_clock::now() + std::chrono::milliseconds(6);
    do {
      if (load->loaded_ >= load->total_) break;
      const std::string& path = list[load->loaded_];
      if (preloader) {
        try {
          if (auto held = preloader(path)) load->held_.push_back(std::move(held));
        } catch (const std::exception& e) {
          LogWarning() << "preload of " << path << " failed: " << e.what();
        }
      }
      ++load->loaded_;
    } while (std::chrono::steady_clock::now() < budget_end);
  }
  QueueReadyLoad();
}

void Engine::Impl::QueueReadyLoad() {
  for (auto& load : loads)
    if (!load->done_ && load->requested_frame_ < frame && load->loaded_ >= load->total_ &&
        load->allowSceneActivation && pending_scene.empty())
      pending_scene = load->name_;
}

void Engine::Impl::ActivateScene(const std::string& name) {
  auto it = scenes.find(name);
  if (it == scenes.end()) return;
  // The old scene goes first, so its destruction handlers never undo what the new scene sets up.
  if (active_scene) {
    for (auto& r : active_scene->roots()) NotifyDestroyed(*r);
    for (auto& r : routines)
      if (r.handle && r.handle != running) {
        r.handle.destroy();
        r.handle = {};
      }
    std::erase_if(routines, [](const ScheduledRoutine& r) { return !r.handle; });
    active_scene.reset();
    std::erase_if(components, [](const Ref<Component>& r) { return !r; });
    std::erase_if(calls, [](const ScheduledCall& c) { return !c.owner; });
  }
  auto scene = std::make_unique<Scene>(name);
  active_scene = std::move(scene);
  std::vector<std::shared_ptr<void>> held;
  for (auto& load : loads) {
    if (load->name_ == name && !load->done_) {
      load->done_ = true;
      for (auto& h : load->held_) held.push_back(h);
      load->held_.clear();
    }
  }
  std::erase_if(loads, [](const std::shared_ptr<SceneLoad>& l) { return l->done_; });
  BeginConstruction();
  try {
    it->second.builder(*active_scene);
  } catch (const std::exception& e) {
    LogError() << "building scene " << name << " failed: " << e.what();
  }
  EndConstruction();
  // Warmed resources stay until the new scene holds them itself.
  held_after_activation = std::move(held);
  release_held_at = frame + 2;
}

// ---------------------------------------------------------------- Application

namespace {
std::vector<std::string>& OpenedUrls() {
  static std::vector<std::string> urls;
  return urls;
}
bool g_run_in_background = false;
}  // namespace

void Application::Quit() {
  Engine::Get().Quit();
}

bool Application::OpenURL(const std::string& url) {
  OpenedUrls().push_back(url);
  std::string target = url;
  const std::string market = "market://details?id=";
  if (target.rfind(market, 0) == 0) {
    target = Settings::Text("storeHost", "https://play.google.com") +
             "/store/apps/details?id=" + target.substr(market.size());
  }
  Log() << "open " << target;
  if (urlHandler) return urlHandler(target);
  if (Engine::Get().options().headless) return true;
  // The handler's start is reported back through a pipe that closes on a successful exec.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    // Detach twice so the browser never becomes our zombie.
    if (fork() == 0) {
      execlp("xdg-open", "xdg-open", target.c_str(), static_cast<char*>(nullptr));
      const int error = errno;
      ssize_t ignored = write(report[1], &error, sizeof error);
      (void)ignored;
      _exit(127);
    }
    _exit(0);
  }
  close(report[1]);
  bool started = pid > 0;
  if (pid > 0) waitpid(pid, nullptr, 0);
  int error = 0;
  ssize_t got;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got > 0) started = false;
  if (!started) LogWarning() << "cannot open " << target;
  return started;
}

const std::vector<std::string>& Application::openedUrls() {
  return OpenedUrls();
}
void Application::runInBackground(bool value) {
  g_run_in_background = value;
}
bool Application::runInBackground() {
  return g_run_in_background;
}
std::string Application::platformName() {
  return "Desktop";
}

// ---------------------------------------------------------------- Command line

std::string VersionText() {
  return std::string("lumoria ") + LUMORIA_VERSION;
}

std::string UsageText() {
  return "usage: lumoria [options]\n"
         "\n"
         "  --help                 show this text and exit\n"
         "  --version              show the version and exit\n"
         "  --data-dir DIR         saves, preferences and logs (default $XDG_DATA_HOME/Lumoria)\n"
         "  --pictures-dir DIR     where pictures go (default the XDG pictures folder + /Lumoria)\n"
         "  --settings FILE        build settings (default Resources/settings.json)\n"
         "  --resources DIR        the Resources folder (default beside the executable)\n"
         "  --headless             no window, no sound device (SDL dummy drivers)\n"
         "  --fixed-step           advance time by exactly 1/60 s per frame\n"
         "  --screen WxH           logical screen size (default 1080x1920)\n"
         "  --window WxH           desktop window size (default 540x960)\n"
         "  --script FILE          run an automation script (implies --fixed-step)\n";
}

namespace {
bool ParseSize(const std::string& text, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  if (a <= 0 || b <= 0 || a > 16384 || b > 16384) return false;
  w = a;
  h = b;
  return true;
}
}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine cl;
  auto fail = [&](const std::string& why) {
    cl.exitCode = 2;
    cl.message = "lumoria: " + why + "\n" + UsageText();
    return cl;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool has_inline = false;
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      has_inline = true;
    }
    // An empty value ("--data-dir=") is no value: it must not quietly stand for the default.
    auto take = [&](std::string& out) {
      if (has_inline) {
        out = value;
      } else {
        if (i + 1 >= argc) return false;
        out = argv[++i];
      }
      return !out.empty();
    };
    auto& o = cl.options;
    if (arg == "--help" || arg == "-h") {
      cl.exitCode = 0;
      cl.message = UsageText();
      return cl;
    } else if (arg == "--version") {
      cl.exitCode = 0;
      cl.message = VersionText() + "\n";
      return cl;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--fixed-step") {
      o.fixedStep = true;
    } else if (arg == "--data-dir") {
      if (!take(o.dataDir)) return fail("--data-dir needs a folder");
    } else if (arg == "--pictures-dir") {
      if (!take(o.picturesDir)) return fail("--pictures-dir needs a folder");
    } else if (arg == "--settings") {
      if (!take(o.settingsPath)) return fail("--settings needs a file");
    } else if (arg == "--resources") {
      if (!take(o.resourcesDir)) return fail("--resources needs a folder");
    } else if (arg == "--script") {
      if (!take(o.scriptPath)) return fail("--script needs a file");
      o.fixedStep = true;
    } else if (arg == "--screen") {
      std::string size;
      if (!take(size) || !ParseSize(size, o.screenWidth, o.screenHeight)) return fail("--screen needs WxH");
    } else if (arg == "--window") {
      std::string size;
      if (!take(size) || !ParseSize(size, o.windowWidth, o.windowHeight)) return fail("--window needs WxH");
      o.windowSizeGiven = true;
    } else {
      return fail("unknown option " + std::string(argv[i]));
    }
  }
  if (cl.options.headless) cl.options.fixedStep = true;
  return cl;
}

}  // namespace platform
