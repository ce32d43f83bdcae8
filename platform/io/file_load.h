// Whole files read on a worker thread, so a large picture never holds up a frame. A routine can
// co_await a load (see routines.h); code can also poll isDone().
#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class FileLoad {
 public:
  // Reads path as Files::Read does (regular files only, at most limit bytes).
  static std::shared_ptr<FileLoad> Start(const std::string& path, std::size_t limit);

  bool isDone() const { return done_.load(std::memory_order_acquire); }
  const std::string& path() const { return path_; }
  // Once done: the bytes, or none with the reason in error().
  const std::optional<std::string>& bytes() const { return bytes_; }
  const std::string& error() const { return error_; }

  // Loads started and not yet done (any thread).
  static int InFlight();

  // Internal: the worker's side.
  void Run();

 private:
  std::string path_;
  std::size_t limit_ = 0;
  std::optional<std::string> bytes_;
  std::string error_;
  std::atomic<bool> done_{false};
};

}  // namespace platform
