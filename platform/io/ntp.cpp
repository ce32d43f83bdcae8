#include "platform/io/ntp.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <thread>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kPacketSize = 48;
// Seconds from 1900 (NTP's epoch) to 1970.
constexpr std::uint64_t kEpochGap = 2208988800ULL;
constexpr int kModeClient = 3, kModeServer = 4, kVersion = 4;

std::uint64_t ReadStamp(std::string_view p, std::size_t at) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < 8; ++i) v = (v << 8) | static_cast<unsigned char>(p[at + i]);
  return v;
}

// Milliseconds since 1970 of an NTP timestamp. Seconds with the top bit clear lie past 2036, in the
// next era (as RFC 4330 suggests for clients until then).
std::int64_t UnixMillis(std::uint64_t stamp) {
  std::uint64_t seconds = stamp >> 32;
  if (!(seconds & 0x80000000ULL)) seconds += 1ULL << 32;
  const std::uint64_t fraction = stamp & 0xFFFFFFFFULL;
  return static_cast<std::int64_t>(seconds - kEpochGap) * 1000 + static_cast<std::int64_t>((fraction * 1000) >> 32);
}

// Now as an NTP timestamp, its lowest fraction bits random: a reply must echo them, which a packet
// guessed by someone else cannot.
// (Unused in the browser build, which sends no NTP.)
[[maybe_unused]] std::uint64_t TransmitStamp() {
  using namespace std::chrono;
  const auto now = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  const std::uint64_t seconds = static_cast<std::uint64_t>(now / 1000000) + kEpochGap;
  const std::uint64_t fraction = (static_cast<std::uint64_t>(now % 1000000) << 32) / 1000000;
  static thread_local std::mt19937_64 noise{std::random_device{}()};
  return ((seconds & 0xFFFFFFFFULL) << 32) | ((fraction & ~0xFFFFFULL) | (noise() & 0xFFFFFULL));
}

struct Socket {
  int fd = -1;
  ~Socket() {
    if (fd >= 0) close(fd);
  }
};

// One server within the time left; the answer or the reason for none.
std::optional<std::int64_t> Ask(const NtpServer& server, Clock::time_point until, std::string& why) {
#ifdef __EMSCRIPTEN__
  // A browser page cannot send UDP: only the HTTP time service can answer there.
  (void)server;
  (void)until;
  why = "no NTP from a browser";
  return std::nullopt;
#else
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_flags = AI_ADDRCONFIG;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(server.port);
  if (const int rc = getaddrinfo(server.host.c_str(), port.c_str(), &hints, &found); rc != 0 || !found) {
    why = std::string("cannot find it: ") + gai_strerror(rc);
    return std::nullopt;
  }
  Socket s;
  for (addrinfo* a = found; a && s.fd < 0; a = a->ai_next) {
    s.fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    // Connected, so only packets from that address and port come back to us.
    if (s.fd >= 0 && connect(s.fd, a->ai_addr, a->ai_addrlen) != 0) {
      close(s.fd);
      s.fd = -1;
    }
  }
  freeaddrinfo(found);
  if (s.fd < 0) {
    why = "cannot reach it";
    return std::nullopt;
  }
  const std::uint64_t transmit = TransmitStamp();
  const std::string request = NtpRequestPacket(transmit);
  const auto sentAt = Clock::now();
  if (send(s.fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
    why = "cannot send to it";
    return std::nullopt;
  }
  why = "no answer";
  char buffer[512];
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd p{s.fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t n = recv(s.fd, buffer, sizeof buffer, 0);
    // A refused port shows as an error here: nothing listens, so waiting longer is no use.
    if (n < 0) {
      why = "it refused";
      return std::nullopt;
    }
    std::string reason;
    if (auto millis = ReadNtpReply(std::string_view(buffer, static_cast<std::size_t>(n)), transmit, &reason)) {
      // Half the round trip passed since the server stamped it.
      const auto trip = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sentAt).count();
      return *millis + trip / 2;
    }
    // A packet we cannot take is dropped; the real answer may still come.
    why = reason;
  }
#endif
}

std::atomic<int> in_flight{0};

}  // namespace

int NtpQuery::InFlight() {
  return in_flight.load();
}

std::optional<NtpServer> ParseNtpServer(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  NtpServer server;
  std::string_view port;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    server.host = std::string(text.substr(1, close - 1));
    std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      port = rest.substr(1);
      if (port.empty()) return std::nullopt;
    }
  } else {
    const auto colon = text.find(':');
    if (colon != std::string_view::npos && text.find(':', colon + 1) == std::string_view::npos) {
      server.host = std::string(text.substr(0, colon));
      port = text.substr(colon + 1);
      if (port.empty()) return std::nullopt;
    } else {
      server.host = std::string(text);
    }
  }
  if (server.host.empty()) return std::nullopt;
  for (char c : server.host)
    if (static_cast<unsigned char>(c) <= ' ') return std::nullopt;
  if (!port.empty()) {
    if (port.size() > 5) return std::nullopt;
    int n = 0;
    for (char c : port) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 65535) return std::nullopt;
    server.port = n;
  }
  return server;
}

std::string NtpRequestPacket(std::uint64_t transmit) {
  std::string packet(kPacketSize, '\0');
  packet[0] = static_cast<char>((kVersion << 3) | kModeClient);
  for (int i = 0; i < 8; ++i) packet[40 + i] = static_cast<char>((transmit >> (56 - 8 * i)) & 0xFF);
  return packet;
}

std::optional<std::int64_t> ReadNtpReply(std::string_view p, std::uint64_t transmit, std::string* why) {
  auto no = [why](const char* reason) -> std::optional<std::int64_t> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (p.size() < kPacketSize) return no("the reply is too short");
  const auto first = static_cast<unsigned char>(p[0]);
  if ((first & 7) != kModeServer) return no("the reply is not a server's");
  if ((first >> 6) == 3) return no("the server's clock is not synchronised");
  const int stratum = static_cast<unsigned char>(p[1]);
  if (stratum < 1 || stratum > 15) return no("the server gives no time (stratum out of 1 to 15)");
  if (ReadStamp(p, 24) != transmit) return no("the reply does not answer our request");
  const std::uint64_t sent = ReadStamp(p, 40);
  if (sent == 0) return no("the reply has no transmit time");
  return UnixMillis(sent);
}

std::shared_ptr<NtpQuery> NtpQuery::Start(std::vector<std::string> servers, NtpLimits limits) {
  auto query = std::make_shared<NtpQuery>();
  query->deadline_ = Clock::now() + limits.total;
  // The thread holds the query, so an answer may land after the caller gave up on it.
  ++in_flight;
  std::thread([query, servers = std::move(servers), limits]() mutable {
    query->Run(std::move(servers), limits);
  }).detach();
  return query;
}

void NtpQuery::Run(std::vector<std::string> servers, NtpLimits limits) {
  Result result;
  result.error = "no time servers";
  try {
    for (const std::string& text : servers) {
      const auto now = Clock::now();
      if (now >= deadline_) {
        result.error = "no answer in time";
        break;
      }
      auto server = ParseNtpServer(text);
      if (!server) {
        result.error = "\"" + text + "\" is not host or host:port";
        continue;
      }
      std::string why;
      const auto until = std::min(deadline_, now + limits.perServer);
      if (auto millis = Ask(*server, until, why)) {
        result.millis = millis;
        result.server = text;
        result.error.clear();
        break;
      }
      result.error = text + ": " + why;
    }
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  {
    std::lock_guard lock(mutex_);
    result_ = std::move(result);
    done_ = true;
  }
  --in_flight;
}

bool NtpQuery::isDone() const {
  return done_ || Clock::now() >= deadline_ + std::chrono::milliseconds(250);
}

NtpQuery::Result NtpQuery::result() const {
  std::lock_guard lock(mutex_);
  if (!done_) return {std::nullopt, "", "no answer in time"};
  return result_;
}

}  // namespace platform
