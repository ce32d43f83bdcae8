// One game per data folder: a second start on a folder in use says so, leaves, and asks the running game
// to come forward; a game that was killed leaves nothing behind that stops the next start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/io/files.h"
#include "tests/support/run_binary.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

using namespace std::chrono;
using testing_support::RunLumoria;

// The game left running headless (no script: it plays until stopped).
pid_t StartRunning(const std::string& dataDir, const std::string& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> args{LUMORIA_BINARY, "--headless", "--settings", LUMORIA_OFFLINE_SETTINGS,
                                "--data-dir", dataDir};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

bool LogSays(const std::string& dataDir, const std::string& words) {
  auto log = platform::Files::Read(dataDir + "/lumoria.log");
  return log && log->find(words) != std::string::npos;
}

bool WaitForLog(const std::string& dataDir, const std::string& words, seconds limit = seconds(20)) {
  const auto deadline = steady_clock::now() + limit;
  while (!LogSays(dataDir, words)) {
    if (steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return true;
}

TEST(SecondStart, AFolderInUseIsHandedToTheRunningGameAndAKilledOneBlocksNothing) {
  testing_support::TempDir dir("secondstart");
  const std::string data = dir.File("data");
  const pid_t first = StartRunning(data, dir.File("first.txt"));
  ASSERT_GT(first, 0);
  // Up and running: the scene is in and the calendar asked for the day.
  ASSERT_TRUE(WaitForLog(data, "INFO data folder " + data)) << *platform::Files::Read(dir.File("first.txt"));
  std::this_thread::sleep_for(milliseconds(300));

  const std::string quit = dir.Write("quit.txt", "frames 2\nquit\n");
  // The same folder, as written and by another way there.
  for (const std::string& name : {data, dir.File("data/../data/")}) {
    SCOPED_TRACE(name);
    const auto start = steady_clock::now();
    const auto second = RunLumoria({"--headless", "--data-dir", name, "--script", quit}, 30);
    EXPECT_EQ(second.code, 0) << second.output;
    EXPECT_NE(second.output.find("Lumoria is already running with the data folder " + data), std::string::npos)
        << second.output;
    EXPECT_LT(steady_clock::now() - start, seconds(5)) << "it leaves at once";
  }
  EXPECT_TRUE(WaitForLog(data, "another start on this data folder: coming forward", seconds(5)));
  EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the first game plays on";

  // Another folder is another game.
  const auto other = RunLumoria({"--headless", "--data-dir", dir.File("other"), "--script", quit}, 60);
  EXPECT_EQ(other.code, 0) << other.output;
  EXPECT_EQ(other.output.find("already running"), std::string::npos) << other.output;

  // Killed, the first game holds nothing: the next start plays.
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  const auto next = RunLumoria({"--headless", "--data-dir", data, "--script", quit}, 60);
  EXPECT_EQ(next.code, 0) << next.output;
  EXPECT_EQ(next.output.find("already running"), std::string::npos) << next.output;
  EXPECT_TRUE(LogSays(data, "INFO quit"));
}

}  // namespace
