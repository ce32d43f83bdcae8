// The write queue: work runs off the calling thread in the order it was posted, answers come back only
// when the main thread asks, a failing or throwing job says so, and stopping finishes what was posted.
#include "platform/io/write_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/io/log.h"

using platform::WriteQueue;

namespace {

TEST(WriteQueue, RunsInOrderOffTheThreadAndAnswersOnlyWhenAsked) {
  platform::LogQuietStderr(true);
  const auto main = std::this_thread::get_id();
  std::mutex m;
  std::vector<int> ran;
  std::vector<std::pair<int, bool>> answered;
  std::atomic<bool> offThread{true};
  WriteQueue::Hold(true);
  for (int i = 0; i < 5; ++i)
    WriteQueue::Post(
        [&, i] {
          if (std::this_thread::get_id() == main) offThread = false;
          std::lock_guard lock(m);
          ran.push_back(i);
          if (i == 3) throw std::runtime_error("disk gone");
          return i != 1;
        },
        [&, i](bool ok) {
          EXPECT_EQ(std::this_thread::get_id(), main);
          answered.push_back({i, ok});
        });
  WriteQueue::Drain();  // held: returns at once
  EXPECT_TRUE(WriteQueue::Busy());
  {
    std::lock_guard lock(m);
    EXPECT_TRUE(ran.empty()) << "work started while held";
  }
  WriteQueue::Hold(false);
  WriteQueue::Drain();
  EXPECT_TRUE(offThread);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(answered, (std::vector<std::pair<int, bool>>{{0, true}, {1, false}, {2, true}, {3, false}, {4, true}}));
  EXPECT_FALSE(WriteQueue::Busy());

  // Stopping finishes work still held back, then the queue starts again on the next post.
  std::atomic<int> done{0};
  WriteQueue::Hold(true);
  WriteQueue::Post([&] { return ++done > 0; });
  WriteQueue::Stop();
  EXPECT_EQ(done.load(), 1);
  WriteQueue::Post([&] { return ++done > 0; });
  WriteQueue::Drain();
  EXPECT_EQ(done.load(), 2);
  platform::LogQuietStderr(false);
}

}  // namespace
