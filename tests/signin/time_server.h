// The local time server (build/timeserver), started by a test on a free 127.0.0.1 port and stopped
// with it.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lumoria_test {

class TimeServer {
 public:
  // Starts it with extra arguments ("--mode", "empty", ...); throws when it does not come up.
  explicit TimeServer(const std::vector<std::string>& args = {});
  ~TimeServer();
  TimeServer(const TimeServer&) = delete;
  TimeServer& operator=(const TimeServer&) = delete;

  int port() const { return port_; }
  // Its NTP port, and "127.0.0.1:PORT" for the setting timeServers.
  int ntpPort() const { return ntpPort_; }
  std::string ntp() const;
  // "http://127.0.0.1:PORT", the value of the setting timeServiceHost.
  std::string host() const;
  // Sends a command line ("mode garbage", "time 1766577600000") and waits for its "ok".
  void Command(const std::string& line);
  void SetTime(std::int64_t millis) { Command("time " + std::to_string(millis)); }

 private:
  std::string ReadLine(int timeoutMs);
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  int port_ = 0, ntpPort_ = 0;
  std::string pending_;
};

}  // namespace lumoria_test
