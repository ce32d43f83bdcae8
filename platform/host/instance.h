// One game per data folder. The first start holds a lock on a file in the folder (the kernel lets go of it
// when the process ends, however it ends, so a killed game leaves nothing that blocks the next start) and
// listens for a later start's request to bring its window forward.
#pragma once
#include <memory>
#include <string>

#include "platform/core/app.h"

namespace platform {

class InstanceLock {
 public:
  enum class Outcome { Acquired, HeldByAnother, Unavailable };

  // Takes the lock of dataDir. Unavailable (why says why) when the lock file cannot be made at all: the
  // game then runs without one rather than not at all.
  static std::unique_ptr<InstanceLock> Acquire(const std::string& dataDir, Outcome& outcome, std::string* why = nullptr);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Asks the game that holds dataDir to come forward; what it answered ("raised", "no window"), or empty
  // when nobody answered.
  static std::string AskToComeForward(const std::string& dataDir);

  // The module that answers those requests and raises the window on the main thread; the lock must
  // outlive it.
  std::unique_ptr<EngineModule> MakeModule();

 private:
  InstanceLock() = default;
  int lockFd_ = -1;
  std::string name_;  // of the listening socket (abstract, so nothing is left behind in the folder)
};

}  // namespace platform
