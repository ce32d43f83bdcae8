// The engine: components, deferred destruction, the frame loop and its rests, quitting.
#include "platform/core/app.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <time.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/core/engine_impl.h"
#include "platform/io/log.h"
#include "platform/io/write_queue.h"
#include "platform/io/resources.h"
#include "platform/io/wake.h"
#include "platform/io/web.h"

namespace platform {

namespace {
// Processor time of the whole program (its worker threads and a software GL's too).
double ProcessorSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
}  // namespace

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
#ifdef __GLIBC__
  // Pictures come and go in screen-sized buffers: with a fixed threshold they are mapped and given back
  // to the system when freed, instead of raising the heap's high-water mark for good.
  static const bool tuned = [] {
    mallopt(M_MMAP_THRESHOLD, 512 << 10);
    mallopt(M_TRIM_THRESHOLD, 4 << 20);
    return true;
  }();
  (void)tuned;
#endif
  options_ = options;
  impl_->start = impl_->last_frame = std::chrono::steady_clock::now();
  quit_ = false;
  quit_asked_ = false;
}

void Engine::Reset() {
  // Writes still under way end (and report) while the scene that asked for them is there.
  WriteQueue::Stop();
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
  // A rest between two frames of an ambient motion is part of that motion's pace.
  const bool ambientPace = ambient_requested_;
  ambient_requested_ = false;
  const double cpuAtStart = ProcessorSeconds();
  if (options_.fixedStep) {
    impl.delta = Time_kFixed;
    impl.realtime += Time_kFixed + slept;
    if (ambientPace) {
      impl.delta = std::min(0.1f, float(Time_kFixed + slept));
      slept = std::max(0.0, Time_kFixed + slept - impl.delta);
    }
  } else {
    float measured = std::chrono::duration<float>(now - impl.last_frame).count();
    slept = std::min<double>(slept, measured);
    impl.delta = std::clamp(ambientPace ? measured : measured - float(slept), 0.0f, 0.1f);
    if (ambientPace) slept = std::max(0.0, double(measured) - impl.delta);
  }
  impl.last_frame = now;
  impl.time += impl.delta + slept;
  frame_requested_ = false;
  wake_at_ = std::numeric_limits<double>::infinity();
  ++impl.frame;
  Resources::Pump(impl.frame);
  // Finished background writes report back here. A fixed-step run is a replay: it waits for them, so
  // every run of it sees each write end in the same frame.
  if (options_.fixedStep && !WriteQueue::held())
    WriteQueue::Drain();
  else
    WriteQueue::RunCompleted();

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
  impl.QueueReadyLoad();
  DestroyPending();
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
  if (ambientPace && !options_.fixedStep) {
    // What an ambient frame costs sets how often the next ones come.
    double cost = ProcessorSeconds() - cpuAtStart;
    ambient_cost_ = ambient_cost_ > 0 ? ambient_cost_ * 0.8 + cost * 0.2 : cost;
    ambient_interval_ = std::clamp(ambient_cost_ / kAmbientCoreShare, 1.0 / kAmbientFrameRate, 0.25);
  }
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

void Engine::RequestAmbientFrame() {
  ambient_requested_ = true;
  WakeAt(impl_->time + ambient_interval_);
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
  // A web request in flight needs no frames: its completion wakes the loop (WakeMainLoop).
  if (Resources::HasPending()) return 0;
  double next = wake_at_;
  for (auto& r : i.routines) {
    if (!r.handle) continue;
    const RoutineWait& w = r.handle.promise().wait;
    switch (w.kind) {
      case RoutineWait::Kind::Seconds:
        next = std::min(next, w.until);
        break;
      case RoutineWait::Kind::Until:
        // Looked at in every frame that runs (after an event, a tween, a call that may have changed
        // it), and a few times a second besides.
        next = std::min(next, i.time + 1.0 / kConditionChecksPerSecond);
        break;
      default:
        return 0;  // the next frame
    }
  }
  for (auto& c : i.calls)
    if (!c.cancelled && c.owner) next = std::min(next, c.due);
  if (std::isinf(next)) return next;
  // The frame being finished has taken some of the time already.
  double spent = options_.fixedStep ? 0.0
                                    : std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                                                    i.last_frame).count();
  return std::max(0.0, next - i.time - spent);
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
    RestUntilWoken(seconds);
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

}  // namespace platform
