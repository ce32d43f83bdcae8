// Scenes: registration, switching, and loads that warm a scene's pictures over several frames.
#include <chrono>
#include <stdexcept>

#include "platform/core/engine_impl.h"
#include "platform/core/routines.h"
#include "platform/io/log.h"

namespace platform {

// ---------------------------------------------------------------- Scenes

float SceneLoad::progress() const {
  if (done_) return 1.0f;
  // With nothing to preload, this avoids dividing by zero and reports 0 in the frame of the
  // request, then 0.9.
  if (total_ == 0) return requested_frame_ < Time::frameCount() ? 0.9f : 0.0f;
  // Warming fills only the first 0.9, so 3 of 4 pictures gives 0.675; the value 1 waits until the
  // scene is activated.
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
  // Activation destroys the current scene and its routines, so a call made during a frame only
  // records the name, and a later call replaces it.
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
    // A load requested in frame 10 is first stepped in frame 11.
    if (load->done_ || load->requested_frame_ >= frame) continue;
    const auto& list = scenes[load->name_].preload;
    // Warm resources for a few milliseconds a frame so the loading screen keeps animating.
    auto budget_end = std::chrono::steady_clock::now() + std::chrono::milliseconds(6);
    // The budget is checked after an item, so each unfinished load advances by at least one a
    // frame, and a slow item can overrun. Each load gets its own 6 ms.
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
      // Failed, null and preloader-less items count too, so a bad picture cannot stall the load.
      ++load->loaded_;
    } while (std::chrono::steady_clock::now() < budget_end);
  }
  QueueReadyLoad();
}

void Engine::Impl::QueueReadyLoad() {
  // The first ready load in request order takes the empty pending slot; the others wait. It isn't
  // marked done until ActivateScene runs.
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
    // The routine now running is spared, because destroying a coroutine that is not suspended is
    // undefined behaviour.
    for (auto& r : routines)
      if (r.handle && r.handle != running) {
        r.handle.destroy();
        r.handle = {};
      }
    std::erase_if(routines, [](const ScheduledRoutine& r) { return !r.handle; });
    active_scene.reset();
    // These sweeps come after the reset, since they look for references the old scene's
    // destruction has emptied.
    std::erase_if(components, [](const Ref<Component>& r) { return !r; });
    std::erase_if(calls, [](const ScheduledCall& c) { return !c.owner; });
  }
  auto scene = std::make_unique<Scene>(name);
  // Set before the builder runs, so SceneManager::active() already returns the new scene during
  // construction.
  active_scene = std::move(scene);
  std::vector<std::shared_ptr<void>> held;
  // Every unfinished load of this name completes here, even when LoadScene caused the switch.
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
    // If the builder throws a standard exception, the partly built scene stays active and
    // construction is still closed.
    it->second.builder(*active_scene);
  } catch (const std::exception& e) {
    LogError() << "building scene " << name << " failed: " << e.what();
  }
  EndConstruction();
  // Warmed resources stay until the new scene holds them itself.
  held_after_activation = std::move(held);
  release_held_at = frame + 2;
}

}  // namespace platform
