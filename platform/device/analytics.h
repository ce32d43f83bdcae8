// Analytics sinks: each service appends one JSON line per event to Files::DataPath()/analytics/NAME.jsonl
// ({"time": seconds since 1970, "event": name, "params": {...}}). Writes never fail the caller: a line
// that could not be written is logged, and the call answers false.
#pragma once
#include <functional>
#include <map>
#include <string>

namespace platform {

// The attribution service.
class Attribution {
 public:
  static void SetDeveloperKey(const std::string& key);
  static void SetCollectIMEI(bool value);
  static void SetCollectAndroidId(bool value);
  static void SetAppId(const std::string& appId);
  static void Init();
  static bool initialized();
  static bool TrackEvent(const std::string& name, const std::map<std::string, std::string>& values);
};

// The event analytics service.
class EventAnalytics {
 public:
  static bool LogEvent(const std::string& name);
  static bool LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
  static bool LogEvent(const std::string& name, const std::string& parameter, double value);
};

// The social SDK.
class SocialSdk {
 public:
  static bool IsInitialized();
  // Completes at once; done runs on the caller's thread.
  static void Init(std::function<void()> done);
  static void ActivateApp();
  static bool LogEvent(const std::string& name);
  static bool LogEvent(const std::string& name, const std::map<std::string, std::string>& values);
  static void Reset();
};

// The file a sink writes ("events", "attribution", "social").
std::string AnalyticsFile(const std::string& sink);

}  // namespace platform
