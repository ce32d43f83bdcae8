// The local time server started for offline play: with --keep-serving it goes on answering after its
// standard input is closed (started in the background, it has none); without, closed input ends it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Started {
  pid_t pid = -1;
  int port = 0;
  int out = -1;  // its standard output, kept open to the end: a write to a closed pipe would end it
};

// Starts build/timeserver on free ports with standard input at /dev/null (closed from the start).
Started StartWithClosedInput(const std::vector<std::string>& extra) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> all{LUMORIA_BUILD_DIR "/timeserver", "--port", "0", "--ntp-port", "0"};
  all.insert(all.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  Started s;
  const int rc = posix_spawn(&s.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return {};
  }
  std::string text;
  char c;
  pollfd p{out[0], POLLIN, 0};
  while (text.find('\n') == std::string::npos && poll(&p, 1, 5000) > 0 && read(out[0], &c, 1) == 1) text += c;
  s.out = out[0];
  if (text.rfind("port ", 0) == 0) s.port = std::stoi(text.substr(5));
  return s;
}

// One GET of the time path; the whole reply, or "" when nobody answers.
std::string Get(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  std::string reply;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    const std::string request = "GET /cgi-bin/gts/time5a.pr?a=2 HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
      char buf[512];
      pollfd p{fd, POLLIN, 0};
      for (ssize_t n; poll(&p, 1, 5000) > 0 && (n = read(fd, buf, sizeof buf)) > 0;) reply.append(buf, size_t(n));
    }
  }
  close(fd);
  return reply;
}

// Whether the process has ended within the time, reaping it if so.
bool EndsWithin(pid_t pid, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(KeepServing, TheServerOutlivesItsClosedInputOnlyWhenAsked) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool keeps;
  } cases[] = {
      {"--keep-serving", {"--keep-serving"}, true},
      {"no flag", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Started s = StartWithClosedInput(c.args);
    ASSERT_GT(s.pid, 0);
    ASSERT_GT(s.port, 0) << "it did not say its port";
    if (c.keeps) {
      EXPECT_FALSE(EndsWithin(s.pid, std::chrono::milliseconds(600)));
      const std::string reply = Get(s.port);
      EXPECT_NE(reply.find("200"), std::string::npos) << reply;
      kill(s.pid, SIGTERM);
      EXPECT_TRUE(EndsWithin(s.pid, std::chrono::seconds(5))) << "SIGTERM still ends it";
    } else {
      EXPECT_TRUE(EndsWithin(s.pid, std::chrono::seconds(5)));
    }
    if (waitpid(s.pid, nullptr, WNOHANG) == 0) {
      kill(s.pid, SIGKILL);
      waitpid(s.pid, nullptr, 0);
    }
    close(s.out);
  }
}

}  // namespace
