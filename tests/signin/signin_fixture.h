// The real "Start" scene with the sign-in calendar, its time taken from a local time server.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "platform/io/prefs.h"
#include "platform/ui/ui.h"
#include "signin/CalendarPanel.h"
#include "shell/ui/PanelFader.h"
#include "signin/NetQiandao.h"
#include "tests/signin/time_server.h"
#include "tests/support/game_fixture.h"

namespace lumoria_test {

// Milliseconds since 1970 at a UTC date and hour; the fixture runs in UTC.
inline std::int64_t Millis(std::chrono::year_month_day day, int hour = 12) {
  using namespace std::chrono;
  return duration_cast<milliseconds>((sys_days{day} + hours{hour}).time_since_epoch()).count();
}

class SignInScreen : public GameFixture {
 protected:
  SignInScreen() { signedInToday = false; }
  void SetUp() override;
  void TearDown() override;

  // Points the game at this host ("" for none); call before Launch.
  void UseHost(const std::string& host);
  // The NTP servers asked after it (none unless set); call before Launch.
  void UseTimeServers(const std::vector<std::string>& servers);
  // The local time server, started on first use, answering with the given time.
  TimeServer& Server();
  void ServeTime(std::int64_t millis);
  // Boots (or restarts and boots) the app and waits until the calendar knows the day and any opening
  // tween has finished.
  void Launch();
  void Relaunch();
  // Waits until the calendar's start-up has the time (real time, for the request).
  void WaitSettled(double realSeconds = 15);

  static NetQiandao& Calendar() { return *NetQiandao::_instance; }
  float Shown();
  bool Open() { return Shown() >= 0.999f; }
  bool Closed() { return Shown() <= 0.001f; }
  bool Marked(int day);
  int MarkCount();
  platform::Button* ButtonAt(const std::string& path) { return At("Canvas/" + path)->GetComponent<platform::Button>(); }
  void TapAndSettle(const std::string& path);
  void BackAndSettle();
  static std::size_t StackSize() { return EventManager::Instance().androidBack.size(); }
  static DataManager& Store() { return DataManager::Instance(); }
  static void StoreSignIn(int index, const std::string& when) {
    platform::Prefs::SetInt(NetQiandao::kSignIn, index);
    platform::Prefs::SetString(NetQiandao::kSingIntime, when);
  }
  static std::string StoredTimeText() { return platform::Prefs::GetString(NetQiandao::kSingIntime); }
  static int StoredIndexRaw() { return platform::Prefs::GetInt(NetQiandao::kSignIn, -100); }

 private:
  void LoadSettings();
  std::string host_;
  std::vector<std::string> timeServers_;
  std::unique_ptr<TimeServer> server_;
  std::optional<std::string> oldTz_;
  bool booted_ = false;
};

}  // namespace lumoria_test
