// Waking the frame loop from another thread: a worker that finished something the main thread waits for
// (a web answer, a decoded picture) says so here, and a resting loop wakes at once instead of polling.
#pragma once

namespace platform {

// Any thread. The next (or current) rest of the frame loop ends at once.
void WakeMainLoop();
// The frame loop: rests up to the given seconds or until woken; true when woken (the wake is used up).
bool RestUntilWoken(double seconds);
// Installed by the module that owns the event queue (a window rests on it): how a wake reaches that
// rest. Called from any thread; null removes it.
void SetMainLoopWaker(void (*waker)());

}  // namespace platform
