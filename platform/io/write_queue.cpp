/*
 * Runs posted writes one at a time on a worker started by the first Post, and hands their results
 * back through RunCompleted. Post puts a job in waiting; Loop takes it out, runs it unlocked and
 * puts it in ended, where it stays until RunCompleted or Drain calls its done. Both lists, the
 * running count and the two flags are guarded by one mutex, and one condition variable announces
 * changes. In the browser build Post runs the work itself and fills ended directly.
 */
#include "platform/io/write_queue.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/io/log.h"

namespace platform {
namespace {

struct Job {
  std::function<bool()> work;
  std::function<void(bool)> done;
  bool ok = false;
};

struct Queue {
  std::mutex m;
  std::condition_variable changed;
  std::deque<Job> waiting, ended;
  int running = 0;
  bool held = false, stop = false;
  std::thread worker;

  void Loop() {
    std::unique_lock lock(m);
    while (true) {
      // A stop wakes the loop too, but queued jobs are still taken in turn, so the return below is
      // reached only when waiting is empty or held is set.
      changed.wait(lock, [&] { return stop || (!held && !waiting.empty()); });
      if (waiting.empty() || held) return;  // stop with nothing left to start
      Job job = std::move(waiting.front());
      waiting.pop_front();
      ++running;
      lock.unlock();
      try {
        job.ok = job.work();
      } catch (const std::exception& e) {
        LogError() << "a background write failed: " << e.what();
        job.ok = false;
      } catch (...) {
        LogError() << "a background write failed";
        job.ok = false;
      }
      // Frees whatever the work captured outside the lock, and before the job is reported as
      // ended.
      job.work = nullptr;
      lock.lock();
      --running;
      ended.push_back(std::move(job));
      changed.notify_all();
    }
  }

  ~Queue() { Join(); }

  void Join() {
    {
      std::lock_guard lock(m);
      stop = true;
      held = false;
    }
    changed.notify_all();
    if (worker.joinable()) worker.join();
    // Cleared after the join, so that a thread started by a later Post does not end as soon as
    // waiting is empty.
    std::lock_guard lock(m);
    stop = false;
  }
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

}  // namespace

void WriteQueue::Post(std::function<bool()> work, std::function<void(bool)> done) {
  Queue& q = TheQueue();
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: the write runs now, and its end is reported from the next frame
  // as a worker's would be.
  Job job{std::move(work), std::move(done)};
  try {
    job.ok = job.work();
  } catch (...) {
    LogError() << "a background write failed";
    job.ok = false;
  }
  job.work = nullptr;
  std::lock_guard now(q.m);
  q.ended.push_back(std::move(job));
  return;
#endif
  {
    std::lock_guard lock(q.m);
    q.waiting.push_back(Job{std::move(work), std::move(done)});
    if (!q.worker.joinable()) q.worker = std::thread([&q] { q.Loop(); });
  }
  q.changed.notify_all();
}

bool WriteQueue::Busy() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.m);
  return !q.waiting.empty() || q.running > 0 || !q.ended.empty();
}

void WriteQueue::RunCompleted() {
  Queue& q = TheQueue();
  std::deque<Job> ended;
  {
    std::lock_guard lock(q.m);
    // Swapped out so that done runs unlocked and may itself call Post or Busy.
    ended.swap(q.ended);
  }
  for (Job& job : ended) {
    if (!job.done) continue;
    try {
      job.done(job.ok);
    } catch (const std::exception& e) {
      LogError() << "handling a finished write failed: " << e.what();
    }
  }
}

void WriteQueue::Drain() {
  Queue& q = TheQueue();
  {
    std::unique_lock lock(q.m);
    q.changed.wait(lock, [&] { return q.held || (q.waiting.empty() && q.running == 0); });
  }
  RunCompleted();
}

void WriteQueue::Hold(bool held) {
  Queue& q = TheQueue();
  {
    std::lock_guard lock(q.m);
    q.held = held;
  }
  q.changed.notify_all();
}

bool WriteQueue::held() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.m);
  return q.held;
}

void WriteQueue::Stop() {
  Queue& q = TheQueue();
  {
    std::lock_guard lock(q.m);
    q.held = false;
  }
  q.changed.notify_all();
  Drain();
  q.Join();
  RunCompleted();
}

}  // namespace platform
