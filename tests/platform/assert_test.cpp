// Checks for programming mistakes: in the test build a failed one ends the program naming the check,
// its file and line; switched to logging, each place says so once and the guard carries on.
#include "platform/io/assert.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/io/log.h"
#include "tests/support/temp_dir.h"

namespace {

int Guarded(const int* value) {
  if (!LUMORIA_ASSERT(value != nullptr)) return -1;
  return *value;
}

TEST(AssertDeathTest, TheTestBuildStopsAtAFailedCheckNamingItsPlace) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_EQ(platform::CurrentAssertMode(), platform::AssertMode::Abort) << "the tests run with assertions on";
  EXPECT_DEATH(Guarded(nullptr), "assertion failed: value != nullptr at .*assert_test\\.cpp:16");
  const int seven = 7;
  EXPECT_EQ(Guarded(&seven), 7) << "a check that holds lets the code through";
}

TEST(AssertTest, SwitchedToLoggingEachPlaceLogsOnceAndTheGuardCarriesOn) {
  testing_support::TempDir dir("assert");
  const std::string path = dir.File("lumoria.log");
  platform::LogQuietStderr(true);
  platform::LogOpenFile(path);
  platform::CurrentAssertMode() = platform::AssertMode::LogOnce;
  int answers = 0;
  for (int i = 0; i < 3; ++i) answers += Guarded(nullptr);
  const bool other = LUMORIA_ASSERT(answers > 0);
  platform::CurrentAssertMode() = platform::AssertMode::Abort;
  platform::LogCloseFile();
  platform::LogQuietStderr(false);

  EXPECT_EQ(answers, -3) << "every call took the guard's way out";
  EXPECT_FALSE(other);
  std::ifstream in(path);
  int first = 0, second = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find("assertion failed: value != nullptr at") != std::string::npos) ++first;
    if (line.find("assertion failed: answers > 0 at") != std::string::npos) ++second;
  }
  EXPECT_EQ(first, 1) << "one line for a place however often it fails";
  EXPECT_EQ(second, 1);
}

}  // namespace
