// The analytics sinks: one JSON object per line in the data folder.
#include "platform/device/analytics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/io/files.h"
#include "tests/support/temp_dir.h"

using namespace platform;

namespace {

std::vector<nlohmann::json> Lines(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

// A sink keeps to about a mebibyte: past it the file moves to <sink>.jsonl.1 and a fresh one begins,
// every line whole in one file or the other.
TEST(Analytics, ASinkRotatesAtAMebibyteKeepingOneOldCopy) {
  testing_support::TempDir dir("analytics");
  Files::SetDataPath(dir.path());
  const std::string value(300, 'v');
  int written = 0;
  while (!Files::Exists(AnalyticsFile("events") + ".1")) {
    ASSERT_TRUE(EventAnalytics::LogEvent("Filler", "text", value));
    ASSERT_LT(++written, 10000) << "never rotated";
  }
  for (int i = 0; i < 10; ++i) EventAnalytics::LogEvent("After", "n", double(i));
  auto old_lines = Lines(AnalyticsFile("events") + ".1");
  auto new_lines = Lines(AnalyticsFile("events"));
  EXPECT_EQ(int(old_lines.size() + new_lines.size()), written + 10);
  EXPECT_EQ(new_lines.back()["event"], "After");
  EXPECT_FALSE(Files::Exists(AnalyticsFile("events") + ".2"));
}

TEST(Analytics, EveryEventIsOneReadableJsonLineEvenWithOddValues) {
  testing_support::TempDir dir("analytics");
  Files::SetDataPath(dir.path());
  EventAnalytics::LogEvent("Plain");
  EventAnalytics::LogEvent("Text", "item", "上衣 \"quoted\"\n");
  EventAnalytics::LogEvent("Number", "coins", 120.5);
  EventAnalytics::LogEvent("NotANumber", "coins", std::nan(""));
  EventAnalytics::LogEvent("Endless", "coins", std::numeric_limits<double>::infinity());

  auto lines = Lines(AnalyticsFile("events"));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["event"], "Plain");
  EXPECT_EQ(lines[1]["params"]["item"], "上衣 \"quoted\"\n");
  EXPECT_DOUBLE_EQ(lines[2]["params"]["coins"].get<double>(), 120.5);
  EXPECT_TRUE(lines[3]["params"]["coins"].is_null());
  EXPECT_TRUE(lines[4]["params"]["coins"].is_null());
}

}  // namespace
