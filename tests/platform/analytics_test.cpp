// The analytics sinks: one JSON object per line in the data folder.
#include "platform/device/analytics.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/io/files.h"
#include "platform/io/log.h"
#include "tests/support/temp_dir.h"

using namespace platform;

namespace {

// Sends events to the analytics sinks in a temporary data folder and reads the files back. Each
// test sets the data path before it asks for a sink's path or logs an event. Lines are parsed one
// at a time and a malformed one throws, so an event spilling over two lines fails the test. The
// second test puts something other than a regular file in the events sink's place, then uses the
// log and the attribution sink to show that only that sink is skipped.
std::vector<nlohmann::json> Lines(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(Analytics, EveryEventIsOneReadableJsonLineEvenWithOddValues) {
  testing_support::TempDir dir("analytics");
  Files::SetDataPath(dir.path());
  EventAnalytics::LogEvent("Plain");
  // The line break inside the value has to be escaped in the file, or reading by line would cut
  // this event in two.
  EventAnalytics::LogEvent("Text", "item", "上衣 \"quoted\"\n");
  EventAnalytics::LogEvent("Number", "coins", 120.5);
  EventAnalytics::LogEvent("NotANumber", "coins", std::nan(""));
  EventAnalytics::LogEvent("Endless", "coins", std::numeric_limits<double>::infinity());

  auto lines = Lines(AnalyticsFile("events"));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["event"], "Plain");
  EXPECT_EQ(lines[1]["params"]["item"], "上衣 \"quoted\"\n");
  EXPECT_DOUBLE_EQ(lines[2]["params"]["coins"].get<double>(), 120.5);
  // JSON has no notation for NaN or infinity, so both values come back as null while the event and
  // its key remain.
  EXPECT_TRUE(lines[3]["params"]["coins"].is_null());
  EXPECT_TRUE(lines[4]["params"]["coins"].is_null());
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// What may sit where a sink's file belongs. None of it is written through, none of it holds the game up,
// and each is named once in the log however many events come.
enum class Squatter { Fifo, DanglingLink, LinkToAFile, Folder };

TEST(Analytics, ASinkThatIsNotARegularFileIsSkippedWithOneLogLine) {
  for (Squatter squatter : {Squatter::Fifo, Squatter::DanglingLink, Squatter::LinkToAFile, Squatter::Folder}) {
    SCOPED_TRACE(int(squatter));
    testing_support::TempDir dir("analytics-sink");
    Files::SetDataPath(dir.path());
    LogOpenFile(dir.path() + "/game.log");
    const std::string sink = AnalyticsFile("events");
    // The parent folder must exist first, since none of the calls below that place a squatter
    // creates it.
    std::filesystem::create_directories(dir.path() + "/analytics");
    const std::string elsewhere = dir.path() + "/elsewhere.txt";
    switch (squatter) {
      case Squatter::Fifo:
        // Opening a FIFO for writing normally blocks until a reader appears, and there is none
        // here, so a plain open would hang the test.
        ASSERT_EQ(::mkfifo(sink.c_str(), 0600), 0);
        break;
      case Squatter::DanglingLink:
        // Creating a file through this link would make its target appear, which is what the check
        // on elsewhere looks for.
        ASSERT_EQ(::symlink(elsewhere.c_str(), sink.c_str()), 0);
        break;
      case Squatter::LinkToAFile:
        std::ofstream(elsewhere) << "not analytics\n";
        ASSERT_EQ(::symlink(elsewhere.c_str(), sink.c_str()), 0);
        break;
      case Squatter::Folder:
        std::filesystem::create_directory(sink);
        break;
    }
    EXPECT_FALSE(EventAnalytics::LogEvent("First"));
    EXPECT_FALSE(EventAnalytics::LogEvent("Second"));
    // The other sinks go on.
    EXPECT_TRUE(Attribution::TrackEvent("Open", {}));
    // Closed before it is read back, so that the lines written so far are in the file.
    LogCloseFile();

    EXPECT_EQ(Count(Slurp(dir.path() + "/game.log"), "analytics sink events skipped"), 1);
    if (squatter == Squatter::DanglingLink) {
      EXPECT_FALSE(std::filesystem::exists(elsewhere));
    }
    if (squatter == Squatter::LinkToAFile) {
      EXPECT_EQ(Slurp(elsewhere), "not analytics\n");
    }
    EXPECT_EQ(Lines(AnalyticsFile("attribution")).size(), 1u);
  }
}

}  // namespace
