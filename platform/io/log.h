// One logger for the whole game: every line goes to stderr and to the log file in the data folder.
#pragma once
#include <sstream>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

// Opens (appends to) the log file; lines before this call go to stderr only.
void LogOpenFile(const std::string& path);
// Closes the log file; later lines go to stderr only.
void LogCloseFile();
// Writes one line with a time stamp and the level.
void LogLine(LogLevel level, std::string_view text);
// Silences stderr (the file still gets every line); tests use it to keep their output readable.
void LogQuietStderr(bool quiet);

// Streams a line: Log() << "loaded " << n << " items";
class LogStream {
 public:
  explicit LogStream(LogLevel level) : level_(level) {}
  ~LogStream() { LogLine(level_, out_.str()); }
  template <class T>
  LogStream& operator<<(const T& value) {
    out_ << value;
    return *this;
  }

 private:
  LogLevel level_;
  std::ostringstream out_;
};

inline LogStream Log() {
  return LogStream(LogLevel::Info);
}
inline LogStream LogWarning() {
  return LogStream(LogLevel::Warning);
}
inline LogStream LogError() {
  return LogStream(LogLevel::Error);
}

}  // namespace platform
