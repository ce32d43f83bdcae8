// Writes that must not hold up a frame (encoding a picture, syncing a file) run here, on one worker, in
// the order they were posted: work posted after other work starts only once that work has ended. What
// each one answers is handed back on the main thread at the start of a frame.
#pragma once
#include <functional>

namespace platform {

class WriteQueue {
 public:
  // work runs on the worker and answers whether it succeeded; done, when given, runs on the main
  // thread with that answer. An exception from work counts as a failure and goes to the log.
  static void Post(std::function<bool()> work, std::function<void(bool)> done = {});
  // True while posted work has not ended or its answer has not been handed back.
  static bool Busy();
  // Main thread: hands back the answers of work that has ended.
  static void RunCompleted();
  // Main thread: waits for every posted write to end and hands back their answers (a replayed run
  // keeps to the same frames this way, and the game leaves only once its writes are on disk).
  static void Drain();
  // Tests: while held the worker starts no new work, so a write can be caught still pending. Drain
  // does not wait while held.
  static void Hold(bool held);
  static bool held();
  // Drains and ends the worker (a later Post starts it again).
  static void Stop();
};

}  // namespace platform
