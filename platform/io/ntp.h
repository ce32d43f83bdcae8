// The time of day from NTP servers (SNTP client mode over UDP, RFC 4330), asked on a worker thread so no
// frame waits for the network. No root is needed: the client sends from any free port.
#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// "host", "host:port", "[v6 address]" or "[v6 address]:port"; a bare address with several colons is
// an IPv6 address without a port. Port 123 unless given; none for an empty host or a bad port.
struct NtpServer {
  std::string host;
  int port = 123;
};
std::optional<NtpServer> ParseNtpServer(std::string_view text);

// A 48-byte client request whose transmit time is the given NTP timestamp (seconds since 1900 in the
// high 32 bits, fraction in the low 32).
std::string NtpRequestPacket(std::uint64_t transmit);

// The server's transmit time (milliseconds since 1970) of a reply to the request sent with transmit,
// when the reply is sane: at least 48 bytes, a server's reply, leap indicator not "unsynchronised",
// stratum 1 to 15, a non-zero transmit time, and its originate time echoing our transmit time (a
// spoofed or stale packet does not). why, when given, receives the reason it is not.
std::optional<std::int64_t> ReadNtpReply(std::string_view packet, std::uint64_t transmit,
                                         std::string* why = nullptr);

struct NtpLimits {
  std::chrono::milliseconds perServer{1500};
  std::chrono::milliseconds total{4000};
};

// One search: the servers asked in order until one gives a sane answer or the total time is up. A routine
// can co_await it (see routines.h); code can also poll isDone().
class NtpQuery {
 public:
  static std::shared_ptr<NtpQuery> Start(std::vector<std::string> servers, NtpLimits limits = {});

  // Done with an answer, or with none once every server was asked or the total time ran out (a name
  // lookup that hangs past it does not hold the caller).
  bool isDone() const;
  struct Result {
    std::optional<std::int64_t> millis;  // since 1970, UTC
    std::string server;                  // who answered
    std::string error;                   // why there is no answer
  };
  Result result() const;
  // Searches whose worker has not finished yet (any thread).
  static int InFlight();

 private:
  void Run(std::vector<std::string> servers, NtpLimits limits);

  std::chrono::steady_clock::time_point deadline_;
  std::atomic<bool> done_{false};
  mutable std::mutex mutex_;
  Result result_;
};

}  // namespace platform
