/*
 * Drives component routines and delayed calls from two lists held in the engine's Impl, and
 * answers clock queries from the same object. Awaiting one of the wait types records in the
 * promise what the routine waits for; StepRoutines polls that record and resumes the routine once
 * it is due. StartCoroutine runs a routine up to its first wait before listing it, so one that
 * finishes at once never enters the list. Stopping or cancelling only empties or flags an entry,
 * and the step functions erase such entries after their loops, which keeps indexes valid while
 * user code runs.
 */
#include "platform/core/routines.h"

#include "platform/core/engine_impl.h"
#include "platform/io/log.h"

namespace platform {

namespace {
Engine::Impl& E() {
  return Engine::Get().impl();
}

// Resumes a routine once; returns false when it has finished (and logs what it threw).
bool ResumeOnce(Routine::Handle h, const Component* owner) {
  // Drops the old condition first, so a stale one cannot decide the next resume.
  h.promise().wait = {};
  h.resume();
  if (!h.done()) return true;
  // The final suspend keeps the frame alive, so the promise can still be read; destroying the
  // handle is left to the caller.
  if (auto error = h.promise().error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      LogHandlerError("routine", owner, e.what());
    } catch (...) {
      LogHandlerError("routine", owner, "unknown exception");
    }
  }
  return false;
}

bool IsDue(const RoutineWait& w, const Engine::Impl& impl) {
  switch (w.kind) {
    case RoutineWait::Kind::None:
      return true;
    case RoutineWait::Kind::Frame:
      return impl.frame >= w.frame;
    case RoutineWait::Kind::Seconds:
      // The margin absorbs rounding in summed frame times: a wait until 0.5 is due at 0.4999995
      // instead of one frame later.
      return impl.time + 1e-6 >= w.until;
    case RoutineWait::Kind::Until:
      return !w.ready || w.ready();
  }
  return true;
}
}  // namespace

float Time::deltaTime() {
  return E().delta;
}
double Time::time() {
  return E().time;
}
double Time::realtimeSinceStartup() {
  auto& impl = E();
  if (Engine::Get().options().fixedStep) return impl.realtime;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - impl.start).count() + impl.realtime;
}
long Time::frameCount() {
  return E().frame;
}
bool Time::fixedStep() {
  return Engine::Get().options().fixedStep;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  h.promise().wait.kind = RoutineWait::Kind::Frame;
  // Awaited in frame 10, this is due from frame 11, even if the routine step of frame 10 is still
  // to come.
  h.promise().wait.frame = E().frame + 1;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  h.promise().wait.kind = RoutineWait::Kind::Seconds;
  h.promise().wait.until = E().time + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  h.promise().wait.kind = RoutineWait::Kind::Until;
  h.promise().wait.ready = condition;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // From here this function owns the frame, so each path must destroy it or pass it to the engine.
  Routine::Handle h = routine.Release();
  RoutineHandle handle(h.promise().state);
  if (!node() || !node()->activeInHierarchy()) {
    LogWarning() << "routine not started: " << TypeName() << " is on an inactive node";
    // Marked done although the body never ran, so that a routine waiting on this handle is not
    // stuck.
    h.promise().state->done = true;
    h.destroy();
    return handle;
  }
  if (!ResumeOnce(h, this)) {
    h.destroy();
    return handle;
  }
  Engine::Get().StartRoutine(this, h);
  return handle;
}

void Component::StopCoroutine(const RoutineHandle& handle) {
  auto& impl = E();
  for (auto& r : impl.routines) {
    // Matching by shared state means an empty handle stops nothing, as each promise has a state of
    // its own.
    if (r.handle && r.owner.get() == this && r.handle.promise().state == handle.state()) {
      if (r.handle == impl.running) {
        impl.stop_running = true;
        continue;
      }
      r.handle.promise().state->done = true;
      r.handle.destroy();
      r.handle = {};
    }
  }
}

void Component::StopAllCoroutines() {
  E().StopRoutinesOf(this);
}

void Engine::StartRoutine(Component* owner, Routine::Handle handle) {
  impl_->routines.push_back({handle, Ref<Component>(owner)});
}

void Engine::Impl::StopRoutinesOf(const Component* c) {
  for (auto& r : routines) {
    if (r.handle && r.owner.get() == c) {
      if (r.handle == running) {
        // A routine cannot free its own frame while it runs: the step does it when it suspends.
        stop_running = true;
        continue;
      }
      r.handle.promise().state->done = true;
      r.handle.destroy();
      r.handle = {};
    }
  }
}

void Engine::Impl::StepRoutines() {
  // Routines started during this step wait for the next one.
  size_t count = routines.size();
  for (size_t i = 0; i < count; ++i) {
    Routine::Handle h = routines[i].handle;
    if (!h) continue;
    Component* owner = routines[i].owner.get();
    if (!owner || !owner->node() || !owner->node()->activeInHierarchy()) {
      h.promise().state->done = true;
      h.destroy();
      routines[i].handle = {};
      continue;
    }
    if (!IsDue(h.promise().wait, *this)) continue;
    // Lets a stop request made inside the routine recognise the executing frame and set the flag
    // instead of destroying it.
    running = h;
    stop_running = false;
    bool alive = ResumeOnce(h, owner);
    running = {};
    if (!alive || stop_running) {
      // A stopped routine never reaches its final suspend, so done has to be set here before the
      // frame goes.
      h.promise().state->done = true;
      h.destroy();
      routines[i].handle = {};
    }
  }
  std::erase_if(routines, [](const ScheduledRoutine& r) { return !r.handle; });
}

void Engine::Impl::StepCalls() {
  size_t count = calls.size();
  for (size_t i = 0; i < count; ++i) {
    if (calls[i].cancelled) continue;
    Component* owner = calls[i].owner.get();
    if (!owner) {
      calls[i].cancelled = true;
      continue;
    }
    if (time + 1e-6 < calls[i].due) continue;
    // Copy: the call may add more calls and move the list.
    std::function<void()> call = calls[i].call;
    if (calls[i].repeating) {
      // Counting from the previous due time avoids drift: due 1.0 with period 0.25 gives 1.25 even
      // if the call ran at 1.01. Without a positive period the call runs once per step.
      calls[i].due += calls[i].period > 0 ? calls[i].period : 0;
      if (calls[i].period <= 0) calls[i].due = time + 1e-9;
    } else {
      // Flagged before it runs, so IsInvoking is already false inside the call, and invoking the
      // same key again adds a fresh entry.
      calls[i].cancelled = true;
    }
    Guarded("delayed call", owner, [&] { call(); });
  }
  std::erase_if(calls, [](const ScheduledCall& c) { return c.cancelled; });
}

}  // namespace platform
