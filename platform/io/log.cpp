#include "platform/io/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/io/files.h"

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
  std::snprintf(text + n, sizeof text - n, ".%03ld", static_cast<long>(now.tv_usec / 1000));
  return text;
}

}  // namespace

namespace {
// Appends to a regular file only: a FIFO put in the log's place would block the start until some
// reader came, a device is no log, and a link there is not ours to follow.
std::FILE* OpenLogFile(const std::string& path, std::string& why) {
  int fd = Files::OpenAppend(path, &why);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "a");
  if (!file) ::close(fd);
  return file;
}
}  // namespace

void LogOpenFile(const std::string& path) {
  std::string why;
  std::FILE* file = OpenLogFile(path, why);
  {
    std::lock_guard lock(LogMutex());
    if (file) {
      if (log_file) std::fclose(log_file);
      log_file = file;
    }
  }
  if (!file) LogWarning() << "cannot open the log file " << path << " (" << why << "); logging to the terminal only";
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
