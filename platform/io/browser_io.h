// The browser's side of files and records (the web build only; elsewhere these do nothing): the data
// folder kept in IndexedDB (the page's pre.js does the writing), and analytics lines mirrored to the
// console and local storage.
#pragma once
#include <string>

namespace platform {

class BrowserStorage {
 public:
  // The data folder's mount point. The page mounts it from IndexedDB before main runs and writes every
  // change under it back at once (one write at a time; changes made meanwhile go in the next).
  static constexpr const char* kRoot = "/data";
  // True while a change is not yet in IndexedDB: a message that reports a save waits for it.
  static bool Pending();
};

// One analytics line, also shown in the browser's console and kept in its local storage.
void MirrorAnalyticsLine(const std::string& sink, const std::string& line);

}  // namespace platform
