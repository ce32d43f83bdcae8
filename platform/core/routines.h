// Timed routines as C++20 coroutines, and the game clock.
//
//   Routine Fade() { co_await NextFrame{}; co_await WaitSeconds{0.3f}; co_await request; }
//   StartCoroutine(Fade());
#pragma once
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/scene.h"

namespace platform {

// The game clock. With the fixed step (headless, tests) every frame advances by exactly 1/60 s.
class Time {
 public:
  // Seconds the current frame advanced the clock.
  static float deltaTime();
  // Game time since start-up, in seconds.
  static double time();
  // Real time since start-up; follows the fixed step when it is on, so runs stay deterministic.
  static double realtimeSinceStartup();
  // Frames begun since start-up.
  static long frameCount();
  static bool fixedStep();
  static constexpr float kFixedStep = 1.0f / 60.0f;
};

class RoutineHandle;

// Things a routine waits on by polling: shared_ptr to anything with isDone(), and started routines.
template <class T>
struct IsPollable : std::false_type {};
template <class T>
requires requires(const T& t) {
  { t.isDone() } -> std::convertible_to<bool>;
}
struct IsPollable<std::shared_ptr<T>> : std::true_type {};
template <>
struct IsPollable<RoutineHandle> : std::true_type {};

struct RoutineState {
  bool done = false;
};

// A started routine, for waiting on it or stopping it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool isDone() const { return !state_ || state_->done; }
  const std::shared_ptr<RoutineState>& state() const { return state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Frame, Seconds, Until } kind = Kind::None;
  long frame = 0;
  double until = 0;
  std::function<bool()> ready;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      state->done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    // Anything with isDone() held by shared_ptr (web requests, resource loads, scene loads) is awaitable.
    template <class T>
    requires requires(const T& t) {
      { t.isDone() } -> std::convertible_to<bool>;
    }
    auto await_transform(const std::shared_ptr<T>& pending);
    auto await_transform(const RoutineHandle& other);
    template <class A>
    requires(!IsPollable<std::remove_cvref_t<A>>::value) A && await_transform(A&& awaitable) {
      return std::forward<A>(awaitable);
    }
  };

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  // Hands the coroutine over to the scheduler.
  Handle Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Resumes in the routine step of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes once the given number of seconds of game time has passed.
struct WaitSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the first routine step where the condition holds (checked once per frame).
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

template <class T>
requires requires(const T& t) {
  { t.isDone() } -> std::convertible_to<bool>;
}
auto Routine::promise_type::await_transform(const std::shared_ptr<T>& pending) {
  return WaitUntil{[pending] { return !pending || pending->isDone(); }};
}
inline auto Routine::promise_type::await_transform(const RoutineHandle& other) {
  return WaitUntil{[state = other.state()] { return !state || state->done; }};
}

}  // namespace platform
