/*
 * Runs the time server as a child process and talks to it in lines over two pipes, one to its
 * input and one from its output. The constructor reads two greeting lines in fixed order, the HTTP
 * port and then the NTP port. After that each Command writes one line and reads one answer, so
 * requests and answers stay paired. All reading goes through ReadLine, which keeps surplus bytes
 * in pending_.
 */
#include "tests/signin/time_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace lumoria_test {

TimeServer::TimeServer(const std::vector<std::string>& args) {
  int toChild[2], fromChild[2];
  // Close-on-exec: a second server started later must not hold this one's input open.
  if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the time server");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicates on 0 and 1 do not inherit close-on-exec, so they survive into the server while
  // the original descriptors close.
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  posix_spawn_file_actions_addclose(&actions, toChild[1]);
  posix_spawn_file_actions_addclose(&actions, fromChild[0]);
  // Port 0 lets the system pick a free port, which is why the server has to report the real ones.
  std::vector<std::string> all{LUMORIA_BUILD_DIR "/timeserver", "--port", "0", "--ntp-port", "0"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers go into the strings of all, so all must not change before the spawn.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copies of the child's ends closed, a server that exits shows up as end of
  // file in ReadLine.
  close(toChild[0]);
  close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
  if (rc != 0) throw std::runtime_error("cannot start " + all[0]);
  const std::string line = ReadLine(5000);
  if (line.rfind("port ", 0) != 0) throw std::runtime_error("the time server did not say its port: " + line);
  port_ = std::stoi(line.substr(5));
  const std::string ntp = ReadLine(5000);
  if (ntp.rfind("ntp ", 0) != 0) throw std::runtime_error("the time server did not say its NTP port: " + ntp);
  ntpPort_ = std::stoi(ntp.substr(4));
}

std::string TimeServer::ntp() const {
  return "127.0.0.1:" + std::to_string(ntpPort_);
}

TimeServer::~TimeServer() {
  // Closing its input ends it; a server that does not go in time is stopped.
  if (in_ >= 0) close(in_);
  // Waits up to about two seconds (200 times 10 ms); pid_ becomes -1 once the child is reaped,
  // which skips the kill.
  for (int i = 0; i < 200 && pid_ > 0; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
}

std::string TimeServer::host() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

void TimeServer::Command(const std::string& line) {
  const std::string text = line + "\n";
  if (write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    throw std::runtime_error("cannot talk to the time server");
  const std::string answer = ReadLine(5000);
  if (answer != "ok") throw std::runtime_error("time server: " + line + " -> " + answer);
}

std::string TimeServer::ReadLine(int timeoutMs) {
  // One deadline covers the whole line, however many reads it takes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (pending_.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                            std::chrono::steady_clock::now());
    pollfd p{out_, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return "(no answer)";
    char buf[256];
    const ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) return "(ended)";
    pending_.append(buf, static_cast<std::size_t>(n));
  }
  // One read may bring several lines: from "port 4000\nntp 4001\n" this returns "port 4000" and
  // leaves "ntp 4001\n" for the next call.
  const auto at = pending_.find('\n');
  std::string line = pending_.substr(0, at);
  pending_.erase(0, at + 1);
  return line;
}

}  // namespace lumoria_test
