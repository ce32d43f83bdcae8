#include "platform/io/timeline.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
// In the browser the timeline is the page's: Module.lumoriaTimeline, each moment's performance.now()
// (milliseconds since the page began loading).
EM_JS(void, lumoria_js_timeline_mark, (const char* name), {
  var t = Module["lumoriaTimeline"] = Module["lumoriaTimeline"] || {};
  var key = UTF8ToString(name);
  if (!(key in t)) t[key] = performance.now();
});
}  // namespace

namespace platform {
bool TimelineOn() {
  return true;
}
void TimelineMark(std::string_view name) {
  lumoria_js_timeline_mark(std::string(name).c_str());
}
}  // namespace platform

#else

namespace platform {

namespace {
int TimelineFile() {
  static const int fd = [] {
    const char* path = std::getenv("LUMORIA_TIMELINE");
    if (!path || !*path) return -1;
    return ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  }();
  return fd;
}
}  // namespace

bool TimelineOn() {
  return TimelineFile() >= 0;
}

void TimelineMark(std::string_view name) {
  const int fd = TimelineFile();
  if (fd < 0) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::string line(name);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, " %lld\n",
                static_cast<long long>(now.tv_sec) * 1000000000LL + static_cast<long long>(now.tv_nsec));
  line += stamp;
  // One write per line: O_APPEND keeps lines whole.
  if (::write(fd, line.data(), line.size()) < 0) return;
}

}  // namespace platform

#endif
