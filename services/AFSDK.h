// Attribution events: retention days, minutes of play, advert clicks, rewarded videos and what they are
// worth. Events sent once per installation remember that in the preferences store.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "data/Enums.h"
#include "platform/core/scene.h"

class AFSDK : public platform::Component {
 public:
  using AdsType = AFSDKAdsType;
  using Clock = std::chrono::system_clock;

  static AFSDK* instance;

  // Preferences keys.
  static constexpr const char* kFirstLogin = "firstLogin";
  static constexpr const char* kLastLogin = "lastLogin";
  static constexpr const char* kTotalMins = "totalMins";
  static constexpr const char* kRewardAdsCount = "rewardAdsCount";
  // Seconds after the first frame before the retention check, and between two play-time ticks.
  static constexpr float kStartDelay = 5;
  static constexpr float kMinute = 60;

  // Now, in UTC; tests set their own clock.
  static inline std::function<Clock::time_point()> utcNow;

  ~AFSDK() override;
  void Start() override;

  void ClickAds(AdsType type);
  // A rewarded video was paid.
  void WatchRewardAdsFinish();
  void TicketAdFinished();
  void Sub();

  // The stored UTC time text ("2026-12-24T09:05:30Z") and back; none for anything else.
  static std::string FormatUtc(Clock::time_point t);
  static std::optional<Clock::time_point> ParseUtc(const std::string& text);

 private:
  // Tracks the event; unless repeatSend, only when it was never sent, and remembers it once written.
  bool SendEvent(const std::string& eventName, const std::map<std::string, std::string>& dic, bool repeatSend);
  void Remain();
  void ClickAdsLevel(AdsType type);
  void TotalOnlineTime_1(int value);
  void TotalOnlineTime_2(int value);
  void Timer();
  void NewUserWatchRewardAdsCount(int adsCount);
  static Clock::time_point Now();

  std::int32_t totalMins = 0;
};
