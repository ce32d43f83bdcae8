/*
 * Drains web requests after each test, lays setting changes over the offline settings, and reads
 * back the parameters of the latest attribution event.
 */
#include "tests/services/ads_fixture.h"

#include <chrono>
#include <sstream>
#include <thread>

#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/io/web.h"

namespace lumoria_test {

void AdsScreen::TearDown() {
  // No request may outlive its test's engine.
  for (int i = 0; i < 2000 && platform::WebRequest::InFlight() > 0; ++i) {
    // Completed requests are delivered on the test's own thread; 2000 rounds of 10 ms cap the wait
    // at about 20 s.
    platform::WebRequest::DeliverCompleted();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  GameFixture::TearDown();
}

void AdsScreen::Patch(const nlohmann::json& changes) {
  std::ifstream in(LUMORIA_OFFLINE_SETTINGS);
  std::stringstream text;
  text << in.rdbuf();
  auto settings = nlohmann::json::parse(text.str());
  // A JSON merge patch: settings not named stay, nested objects merge, and null removes a key.
  settings.merge_patch(changes);
  platform::Settings::LoadFromText(settings.dump(), "ads test");
}

std::string AdsScreen::LastParams(const std::string& event) {
  std::ifstream in(platform::AnalyticsFile("attribution"));
  std::string line, last;
  while (std::getline(in, line)) {
    // Parses without throwing, so a line that is not valid JSON is skipped.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded() && j.value("event", "") == event) last = j["params"].dump();
  }
  return last;
}

}  // namespace lumoria_test
