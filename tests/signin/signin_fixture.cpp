/*
 * Boots the real game against a local time server and gives tests waits and lookups on the running
 * screen. A test first chooses its time sources, each choice rewriting the whole settings, then
 * calls Launch, which boots and waits for the calendar to settle. The time server starts only when
 * Server is first called, and SetUp and TearDown bracket the run with a fixed UTC zone.
 */
#include "tests/signin/signin_fixture.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/io/web.h"
#include "signin/Ports.h"

namespace lumoria_test {

void SignInScreen::SetUp() {
  if (const char* tz = std::getenv("TZ")) oldTz_ = tz;
  setenv("TZ", "UTC", 1);
  tzset();
  GameFixture::SetUp();
  signin::ports = {};
}

void SignInScreen::TearDown() {
  signin::ports = {};
  // No request may outlive its test's engine.
  for (int i = 0; i < 2000 && platform::WebRequest::InFlight() > 0; ++i) {
    platform::WebRequest::DeliverCompleted();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  GameFixture::TearDown();
  // Stopped only after the engine is down, so a late request still finds its server.
  server_.reset();
  if (oldTz_)
    setenv("TZ", oldTz_->c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

void SignInScreen::UseHost(const std::string& host) {
  host_ = host;
  LoadSettings();
}

void SignInScreen::UseTimeServers(const std::vector<std::string>& servers) {
  timeServers_ = servers;
  LoadSettings();
}

// Starts from the offline settings file each time and writes both stored values, so setting the
// host keeps the NTP servers and the other way round.
void SignInScreen::LoadSettings() {
  std::ifstream in(LUMORIA_OFFLINE_SETTINGS);
  std::stringstream text;
  text << in.rdbuf();
  auto settings = nlohmann::json::parse(text.str());
  settings["timeServiceHost"] = host_;
  settings["timeServers"] = timeServers_;
  platform::Settings::LoadFromText(settings.dump(), "signin test");
}

TimeServer& SignInScreen::Server() {
  // The host is set only on first use, so a later UseHost("") stays in force.
  if (!server_) {
    server_ = std::make_unique<TimeServer>();
    UseHost(server_->host());
  }
  return *server_;
}

void SignInScreen::ServeTime(std::int64_t millis) {
  Server().Command("mode time");
  Server().SetTime(millis);
}

void SignInScreen::WaitSettled(double realSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  while (!(NetQiandao::_instance && NetQiandao::_instance->settled())) {
    // On a timeout this leaves only WaitSettled; the caller carries on with the failure recorded.
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the calendar never got its time";
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The extra 0.1 lets the panel's tween finish.
  Wait(signin::kPanelSeconds + 0.1);
}

void SignInScreen::Launch() {
  if (booted_) Restart();
  booted_ = true;
  Boot();
  WaitSettled();
}

void SignInScreen::Relaunch() {
  Launch();
}

float SignInScreen::Shown() {
  return At(std::string("Canvas/") + signin::kPanelPath)->GetComponent<PanelFader>()->shown();
}

bool SignInScreen::Marked(int day) {
  return At("Canvas/" + signin::DayCellPath(day) + "/Mark")->activeSelf();
}

int SignInScreen::MarkCount() {
  int n = 0;
  for (int day = 1; day <= NetQiandao::kDays; ++day) n += Marked(day);
  return n;
}

void SignInScreen::TapAndSettle(const std::string& path) {
  Tap("Canvas/" + path);
  Wait(signin::kPanelSeconds + 0.1);
}

void SignInScreen::BackAndSettle() {
  Key("Escape");
  Wait(signin::kPanelSeconds + 0.1);
}

}  // namespace lumoria_test
