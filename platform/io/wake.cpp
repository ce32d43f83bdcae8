/*
 * A wake is a flag under a mutex, so one that comes before the rest begins is kept and ends it at
 * once; several wakes before one rest count as one.
 */
#include "platform/io/wake.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

namespace {
std::mutex g_mutex;
std::condition_variable g_woken;
bool g_pending = false;
std::atomic<void (*)()> g_waker{nullptr};
}  // namespace

void WakeMainLoop() {
  {
    std::lock_guard lock(g_mutex);
    g_pending = true;
  }
  g_woken.notify_all();
  if (auto waker = g_waker.load()) waker();
}

bool RestUntilWoken(double seconds) {
  std::unique_lock lock(g_mutex);
  // With zero or less, only a wake already pending is collected.
  if (seconds > 0)
    g_woken.wait_for(lock, std::chrono::duration<double>(seconds), [] { return g_pending; });
  bool woken = g_pending;
  g_pending = false;
  return woken;
}

void SetMainLoopWaker(void (*waker)()) {
  g_waker.store(waker);
}

}  // namespace platform
