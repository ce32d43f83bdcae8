// A local stand-in for the time service, for tests and for playing offline.
//
//   timeserver [--port N] [--mode time|empty|garbage|short|hang] [--time MS] [--delay SECONDS]
//              [--prefix XX] [--body TEXT] [--ntp-port N] [--ntp MODE]
//
// It listens on 127.0.0.1 only and answers GET /cgi-bin/gts/time5a.pr?a=2 with two leading characters
// and the milliseconds since 1970 (now, or the --time given). On a UDP port of its own it answers NTP
// client requests with the same time; the NTP modes are good, origin (a reply that does not echo the
// request), stratum0, leap3 (an unsynchronised clock), short (a cut-off packet) and silence. It prints
// "port N" and then "ntp M" once it listens (the chosen ports with --port 0 / --ntp-port 0). Lines on
// standard input change it while it runs, each answered with "ok" (or "error ..."): "mode M", "time MS"
// ("time now" for the clock), "delay SECONDS", "body TEXT", "status CODE" (of the HTTP time reply),
// "ntp MODE".
// It quits when standard input ends, or on SIGINT / SIGTERM.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

enum class Mode { Time, Empty, Garbage, Short, Hang };
enum class NtpMode { Good, Origin, Stratum0, Leap3, Short, Silence };

struct Config {
  Mode mode = Mode::Time;
  std::optional<long long> time;  // fixed milliseconds, else the clock
  double delay = 0;               // seconds before answering
  std::string prefix = "t=";
  std::optional<std::string> body;  // exact reply, overriding the mode's
  NtpMode ntp = NtpMode::Good;
  int status = 200;  // of the time reply: a proxy's 203 or a redirect carry the same body
};

std::mutex config_mutex;
Config config;
std::atomic<bool> quitting{false};

constexpr const char* kPath = "/cgi-bin/gts/time5a.pr?a=2";

std::optional<Mode> ParseMode(const std::string& s) {
  if (s == "time") return Mode::Time;
  if (s == "empty") return Mode::Empty;
  if (s == "garbage") return Mode::Garbage;
  if (s == "short") return Mode::Short;
  if (s == "hang") return Mode::Hang;
  return std::nullopt;
}

std::optional<NtpMode> ParseNtpMode(const std::string& s) {
  if (s == "good") return NtpMode::Good;
  if (s == "origin") return NtpMode::Origin;
  if (s == "stratum0") return NtpMode::Stratum0;
  if (s == "leap3") return NtpMode::Leap3;
  if (s == "short") return NtpMode::Short;
  if (s == "silence") return NtpMode::Silence;
  return std::nullopt;
}

long long NowMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string Reply(const Config& c) {
  if (c.body) return *c.body;
  switch (c.mode) {
    case Mode::Empty:
      return "";
    case Mode::Garbage:
      return "<html><body><h1>Sign in to the network</h1></body></html>";
    case Mode::Short:
      return "t";
    default:
      return c.prefix + std::to_string(c.time ? *c.time : NowMillis());
  }
}

// An NTP timestamp of milliseconds since 1970: seconds since 1900 above, the fraction below.
std::uint64_t NtpStamp(long long millis) {
  const std::uint64_t seconds = static_cast<std::uint64_t>(millis / 1000) + 2208988800ULL;
  const std::uint64_t fraction = (static_cast<std::uint64_t>(millis % 1000) << 32) / 1000;
  return (seconds << 32) | fraction;
}

void PutStamp(unsigned char* at, std::uint64_t stamp) {
  for (int i = 0; i < 8; ++i) at[i] = static_cast<unsigned char>(stamp >> (56 - 8 * i));
}

// Answers NTP client requests on the UDP socket until we quit.
void ServeNtp(int fd) {
  while (!quitting) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    unsigned char request[512];
    sockaddr_storage from{};
    socklen_t fromLength = sizeof from;
    const ssize_t n = recvfrom(fd, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (n < 48 || (request[0] & 7) != 3) continue;
    Config c;
    {
      std::lock_guard lock(config_mutex);
      c = config;
    }
    if (c.ntp == NtpMode::Silence) continue;
    if (c.delay > 0) std::this_thread::sleep_for(std::chrono::duration<double>(c.delay));
    unsigned char reply[48] = {};
    const int leap = c.ntp == NtpMode::Leap3 ? 3 : 0;
    reply[0] = static_cast<unsigned char>((leap << 6) | (4 << 3) | 4);
    reply[1] = c.ntp == NtpMode::Stratum0 ? 0 : 2;
    reply[2] = request[2];
    reply[3] = static_cast<unsigned char>(-20);
    std::memcpy(reply + 12, "LOCL", 4);
    const std::uint64_t now = NtpStamp(c.time ? *c.time : NowMillis());
    PutStamp(reply + 16, now);
    // The originate time echoes the request's transmit time, unless the mode is to get it wrong.
    std::memcpy(reply + 24, request + 40, 8);
    if (c.ntp == NtpMode::Origin) reply[31] ^= 0x5A;
    PutStamp(reply + 32, now);
    PutStamp(reply + 40, now);
    const std::size_t size = c.ntp == NtpMode::Short ? 40 : sizeof reply;
    sendto(fd, reply, size, 0, reinterpret_cast<sockaddr*>(&from), fromLength);
  }
}

void SendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// Waits until the peer closes or we quit: the "no answer at all" case.
void HoldOpen(int fd) {
  char buf[256];
  while (!quitting) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 200) > 0 && recv(fd, buf, sizeof buf, 0) <= 0) return;
  }
}

void Serve(int fd) {
  std::string request;
  char buf[1024];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    request.append(buf, static_cast<std::size_t>(n));
  }
  Config c;
  {
    std::lock_guard lock(config_mutex);
    c = config;
  }
  const bool ours = request.rfind(std::string("GET ") + kPath + " ", 0) == 0;
  if (ours && c.mode == Mode::Hang && !c.body) {
    HoldOpen(fd);
  } else {
    if (c.delay > 0) std::this_thread::sleep_for(std::chrono::duration<double>(c.delay));
    const std::string body = ours ? Reply(c) : "not found";
    const std::string status = ours ? "HTTP/1.1 " + std::to_string(c.status) + " Time" : "HTTP/1.1 404 Not Found";
    const std::string location = ours && c.status / 100 == 3 ? "\r\nLocation: /elsewhere" : "";
    const std::string head = status + location +
                             "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                             "\r\nConnection: close\r\n\r\n";
    SendAll(fd, head + body);
  }
  close(fd);
}

// One command line from standard input; the answer for the controller.
std::string Apply(const std::string& line) {
  const auto space = line.find(' ');
  const std::string word = line.substr(0, space);
  const std::string arg = space == std::string::npos ? "" : line.substr(space + 1);
  std::lock_guard lock(config_mutex);
  try {
    if (word == "mode") {
      auto mode = ParseMode(arg);
      if (!mode) return "error unknown mode " + arg;
      config.mode = *mode;
      config.body.reset();
    } else if (word == "time") {
      config.time = arg == "now" ? std::nullopt : std::optional<long long>(std::stoll(arg));
    } else if (word == "delay") {
      config.delay = std::stod(arg);
    } else if (word == "body") {
      config.body = arg;
    } else if (word == "status") {
      const int code = std::stoi(arg);
      if (code < 100 || code > 599) return "error bad status " + arg;
      config.status = code;
    } else if (word == "ntp") {
      auto mode = ParseNtpMode(arg);
      if (!mode) return "error unknown NTP mode " + arg;
      config.ntp = *mode;
    } else {
      return "error unknown command " + word;
    }
  } catch (const std::exception&) {
    return "error bad value " + arg;
  }
  return "ok";
}

void ReadCommands() {
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::cout << Apply(line) << std::endl;
  }
  quitting = true;
}

int Usage() {
  std::cerr << "usage: timeserver [--port N] [--mode time|empty|garbage|short|hang] [--time MS] "
               "[--delay SECONDS] [--prefix XX] [--body TEXT] [--ntp-port N] "
               "[--ntp good|origin|stratum0|leap3|short|silence]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 8089, ntpPort = 8123;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string a = argv[i];
      if (i + 1 >= argc) return Usage();
      const std::string v = argv[++i];
      if (a == "--port") {
        port = std::stoi(v);
      } else if (a == "--mode") {
        auto mode = ParseMode(v);
        if (!mode) return Usage();
        config.mode = *mode;
      } else if (a == "--time") {
        config.time = std::stoll(v);
      } else if (a == "--delay") {
        config.delay = std::stod(v);
      } else if (a == "--prefix") {
        config.prefix = v;
      } else if (a == "--body") {
        config.body = v;
      } else if (a == "--ntp-port") {
        ntpPort = std::stoi(v);
      } else if (a == "--ntp") {
        auto mode = ParseNtpMode(v);
        if (!mode) return Usage();
        config.ntp = *mode;
      } else {
        return Usage();
      }
    }
  } catch (const std::exception&) {
    return Usage();
  }
  if (port < 0 || port > 65535 || ntpPort < 0 || ntpPort > 65535) return Usage();

  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  if (listener < 0) {
    std::perror("socket");
    return 1;
  }
  const int on = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener, 16) != 0) {
    std::perror("bind");
    return 1;
  }
  socklen_t len = sizeof addr;
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);

  const int udp = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in ntpAddr{};
  ntpAddr.sin_family = AF_INET;
  ntpAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ntpAddr.sin_port = htons(static_cast<uint16_t>(ntpPort));
  if (udp < 0 || bind(udp, reinterpret_cast<sockaddr*>(&ntpAddr), sizeof ntpAddr) != 0) {
    std::perror("bind (ntp)");
    return 1;
  }
  len = sizeof ntpAddr;
  getsockname(udp, reinterpret_cast<sockaddr*>(&ntpAddr), &len);
  std::cout << "port " << ntohs(addr.sin_port) << std::endl;
  std::cout << "ntp " << ntohs(ntpAddr.sin_port) << std::endl;

  signal(SIGPIPE, SIG_IGN);
  auto stop = [](int) { quitting = true; };
  signal(SIGINT, stop);
  signal(SIGTERM, stop);
  std::thread(ReadCommands).detach();
  std::thread ntp(ServeNtp, udp);

  while (!quitting) {
    pollfd p{listener, POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    const int fd = accept(listener, nullptr, nullptr);
    if (fd >= 0) std::thread(Serve, fd).detach();
  }
  ntp.join();
  close(udp);
  close(listener);
  return 0;
}
