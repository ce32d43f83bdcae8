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
