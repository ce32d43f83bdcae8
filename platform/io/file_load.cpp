#include "platform/io/file_load.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/io/files.h"

namespace platform {
namespace {

// One reader for every load, in the order asked; it lives as long as the process.
class Reader {
 public:
  static Reader& Get() {
    static Reader* reader = new Reader;
    return *reader;
  }
  void Add(std::shared_ptr<FileLoad> load) {
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the page's files are in memory, read at once.
    load->Run();
    return;
#endif
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(load));
      if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    ready_.notify_one();
  }

 private:
  void Loop() {
    while (true) {
      std::shared_ptr<FileLoad> load;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !queue_.empty(); });
        load = std::move(queue_.front());
        queue_.pop_front();
      }
      load->Run();
    }
  }
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::shared_ptr<FileLoad>> queue_;
  std::thread thread_;
};

std::atomic<int> in_flight{0};

}  // namespace

int FileLoad::InFlight() {
  return in_flight.load();
}

std::shared_ptr<FileLoad> FileLoad::Start(const std::string& path, std::size_t limit) {
  auto load = std::make_shared<FileLoad>();
  load->path_ = path;
  load->limit_ = limit;
  ++in_flight;
  Reader::Get().Add(load);
  return load;
}

void FileLoad::Run() {
  try {
    bytes_ = Files::Read(path_, limit_, &error_);
  } catch (const std::exception& e) {
    bytes_.reset();
    error_ = e.what();
  }
  if (!bytes_ && error_.empty()) error_ = "cannot be read";
  done_.store(true, std::memory_order_release);
  --in_flight;
}

}  // namespace platform
