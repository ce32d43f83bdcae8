#include "tests/support/run_binary.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace testing_support {

namespace {
// The games a test starts speak English whatever the desktop's language: a test that means another
// language names it (--language, or LANGUAGE set around its own run).
const bool kEnglish = [] { return ::setenv("LANGUAGE", "en", 1) == 0; }();
}  // namespace

BinaryRun RunLumoria(const std::vector<std::string>& args, int deadlineSeconds) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> argv_text = {LUMORIA_BINARY};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  // Never the public time servers from a test, unless it names its own settings.
  bool ownSettings = false;
  for (const auto& a : args) ownSettings = ownSettings || a.rfind("--settings", 0) == 0;
  if (!ownSettings) argv_text.insert(argv_text.begin() + 1, {"--settings", LUMORIA_OFFLINE_SETTINGS});
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    ::dup2(pipe_fds[1], 1);
    ::dup2(pipe_fds[1], 2);
    int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0) ::dup2(devnull, 0);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  BinaryRun run;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(deadlineSeconds);
  char buffer[4096];
  while (true) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timedOut = true;
      ::kill(child, SIGKILL);
      break;
    }
    pollfd p{pipe_fds[0], POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!run.timedOut && WIFEXITED(status)) run.code = WEXITSTATUS(status);
  return run;
}

}  // namespace testing_support
