// Private state of the engine shared by scene.cpp, routines.cpp and app.cpp.
#pragma once
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/core/app.h"

namespace platform {

struct ScheduledRoutine {
  Routine::Handle handle;
  Ref<Component> owner;
};

struct ScheduledCall {
  Ref<Component> owner;
  std::string key;
  double due = 0;
  float period = 0;
  bool repeating = false;
  bool cancelled = false;
  std::function<void()> call;
};

struct SceneEntry {
  SceneManager::Builder builder;
  std::vector<std::string> preload;
};

struct Engine::Impl {
  // Clock.
  double time = 0;
  double realtime = 0;
  float delta = 0;
  long frame = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_frame = start;

  Impl();
  ~Impl();
  // Every component ever registered, in creation order; dead ones are swept at the end of a frame.
  std::vector<Ref<Component>> components;
  bool components_dirty = false;
  // The components with per-frame and after-frame handlers (null where one has died), and those still
  // waiting for their first frame.
  std::vector<Component*> update_list;
  std::vector<Component*> late_list;
  std::vector<Component*> start_pending;
  bool lists_dirty = false;
  void Unregister(Component* c);
  void CompactLists();
  // Components created while a scene or template is being built wait here for their creation handler.
  int construction_depth = 0;
  std::vector<Ref<Component>> pending_awake;

  std::vector<Ref<Object>> destroy_queue;
  std::vector<ScheduledRoutine> routines;
  Routine::Handle running;
  bool stop_running = false;
  std::vector<ScheduledCall> calls;

  std::map<std::string, SceneEntry> scenes;
  std::map<std::string, Templates::Builder> templates;
  std::unique_ptr<Scene> active_scene;
  std::string pending_scene;
  std::vector<std::shared_ptr<SceneLoad>> loads;
  std::vector<std::shared_ptr<void>> held_after_activation;
  long release_held_at = 0;
  SceneManager::Preloader preloader;

  void BeginConstruction() { ++construction_depth; }
  void EndConstruction();
  void Awaken(Component* c);
  void StopRoutinesOf(const Component* c);
  void NotifyDestroyed(Node& node);
  void ActivateScene(const std::string& name);
  void StepLoads();
  // Queues the first finished load whose activation is allowed as the scene to switch to.
  void QueueReadyLoad();
  void StepRoutines();
  void StepCalls();
};

// The live engine state, or null while it is being torn down (components leave the lists through it).
extern Engine::Impl* g_engine_impl;

void LogHandlerError(const char* what, const Component* c, const char* message);

// Runs a handler, logging what it throws so the frame goes on.
template <class F>
void Guarded(const char* what, const Component* c, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogHandlerError(what, c, e.what());
  } catch (...) {
    LogHandlerError(what, c, "unknown exception");
  }
}

}  // namespace platform
