/*
 * Runs the logger against real paths in a temporary directory and checks what is left on disk. The
 * open file and the quiet switch are set through free functions and shared by the whole process,
 * so a test opens, writes and closes in that order, and reads the file back only after closing it.
 * One test writes from several threads at once; the others put something that is not a regular
 * file where the log should go.
 */
#include "platform/io/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// Line ends are dropped, and a file that cannot be opened gives an empty list.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(LogTest, LinesFromManyThreadsArriveWholeWithStampAndLevel) {
  testing_support::TempDir dir("log");
  const std::string path = dir.File("lumoria.log");
  platform::LogQuietStderr(true);
  // No file is open yet, so this line must be missing from the count below, as must the one logged
  // after closing.
  platform::LogLine(platform::LogLevel::Info, "before the file");
  platform::LogOpenFile(path);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The number is copied into the thread, since the loop changes its own t while the thread is
    // running.
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) platform::LogWarning() << "thread " << t << " line " << i;
    });
  }
  // All workers must be done before the error is logged, or it could land among their lines and
  // not at index 800.
  for (auto& thread : threads) thread.join();
  platform::LogError() << "last";
  platform::LogCloseFile();
  platform::LogLine(platform::LogLevel::Info, "after the file");
  platform::LogOpenFile(path);  // appends
  platform::Log() << "again";
  platform::LogCloseFile();
  platform::LogQuietStderr(false);

  std::vector<std::string> lines = Lines(path);
  // 4 threads x 200 lines, then "last" and "again".
  ASSERT_EQ(lines.size(), 802u);
  const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (INFO|WARN|ERROR) .*)");
  const std::regex worker(R"(.* WARN thread \d line \d+)");
  // The threads may mix in any order, so only the form of each line is checked. Two lines run
  // together or torn apart would not match.
  for (std::size_t i = 0; i < 800; ++i) ASSERT_TRUE(std::regex_match(lines[i], worker)) << lines[i];
  for (const auto& line : lines) EXPECT_TRUE(std::regex_match(line, stamped)) << line;
  EXPECT_NE(lines[800].find(" ERROR last"), std::string::npos);
  EXPECT_NE(lines[801].find(" INFO again"), std::string::npos);
}

// A FIFO or a device in the log's place is no log: the start must not wait for a reader of it.
TEST(LogTest, OnlyARegularFileBecomesTheLog) {
  testing_support::TempDir dir("log");
  const std::string fifo = dir.File("lumoria.log");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (const std::string& path : {fifo, std::string("/dev/null")}) {
    // Opening a FIFO to write blocks until a reader comes. In a child process that would stop only
    // the child, and the test can go on to report it.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(20);  // a blocked open ends the child by the signal instead
      platform::LogQuietStderr(true);
      platform::LogOpenFile(path);
      platform::Log() << "nobody reads this";
      platform::LogCloseFile();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by the alarm did not exit by itself, so WIFEXITED is false and the check
    // fails.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << path << " held the start";
  }
  struct stat info {};
  // The FIFO must still be there: refusing it does not mean replacing it with a file.
  ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// A link in the log's place, dangling or not, is not followed: nothing is created or written where it points.
TEST(LogTest, ALinkInTheLogsPlaceIsNotFollowed) {
  testing_support::TempDir dir("log-link");
  // Only the name exists at first, so the link dangles for the first round; the second round
  // repeats the attempt with a real file behind it.
  const std::string target = dir.File("somewhere-else.txt");
  const std::string link = dir.File("lumoria.log");
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  platform::LogQuietStderr(true);
  platform::LogOpenFile(link);
  platform::Log() << "this goes nowhere";
  platform::LogCloseFile();
  EXPECT_FALSE(std::filesystem::exists(target)) << "the dangling link was followed";
  // The temporary stream closes at the end of the statement, so the text is on disk before the log
  // is opened again.
  std::ofstream(target) << "someone's file\n";
  platform::LogOpenFile(link);
  platform::Log() << "still nowhere";
  platform::LogCloseFile();
  platform::LogQuietStderr(false);
  std::ifstream in(target);
  // The extra parentheses keep this from being read as a function declaration.
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all, "someone's file\n");
}

}  // namespace
