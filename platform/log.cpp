/*
 * Writes time-stamped log lines to stderr and, when one is open, to a file. LogLine builds the
 * whole line first and takes the mutex only for the writing. The same mutex guards log_file and
 * quiet_stderr, so opening, closing or silencing cannot fall in the middle of a line.
 */
#include "platform/log.h"

#include <sys/time.h>

#include <cstdio>
#include <ctime>
#include <mutex>

namespace platform {
namespace {

// One lock for both sinks so lines from the web worker and the main thread never interleave.
std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}
std::FILE* log_file = nullptr;
bool quiet_stderr = false;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "INFO";
    case LogLevel::Warning:
      return "WARN";
    case LogLevel::Error:
      return "ERROR";
  }
  return "?";
}

std::string TimeStamp() {
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  char text[32];
  std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  // Microseconds are cut down to milliseconds: 45678 gives .045, so the text is 23 characters and
  // fits.
  std::snprintf(text + n, sizeof text - n, ".%03ld", static_cast<long>(now.tv_usec / 1000));
  return text;
}

}  // namespace

void LogOpenFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "ae");
  {
    std::lock_guard lock(LogMutex());
    // A failed open leaves the current log file in use.
    if (file) {
      if (log_file) std::fclose(log_file);
      log_file = file;
    }
  }
  // Logged after the lock is released, because LogLine takes the same mutex, which is not
  // recursive.
  if (!file) LogWarning() << "cannot open the log file " << path;
}

void LogCloseFile() {
  std::lock_guard lock(LogMutex());
  if (log_file) std::fclose(log_file);
  log_file = nullptr;
}

void LogLine(LogLevel level, std::string_view text) {
  std::string line = TimeStamp();
  line += ' ';
  line += LevelName(level);
  line += ' ';
  line += text;
  line += '\n';
  std::lock_guard lock(LogMutex());
  if (!quiet_stderr) std::fwrite(line.data(), 1, line.size(), stderr);
  if (log_file) {
    std::fwrite(line.data(), 1, line.size(), log_file);
    // Flushed per line: the last lines before a crash are the ones worth reading.
    std::fflush(log_file);
  }
}

void LogQuietStderr(bool quiet) {
  std::lock_guard lock(LogMutex());
  quiet_stderr = quiet;
}

}  // namespace platform
