/*
 * Forwards events to EventAnalytics, with or without a parameter. Overloads that take a
 * FireBaseEventType first ask CheckEventType, which keeps its state in Prefs, so the limit
 * outlasts a restart. The plain overload skips that check.
 */
#include "shell/FireBasemgr.h"

#include "platform/analytics.h"
#include "platform/prefs.h"

using platform::EventAnalytics;
using platform::Prefs;

void FireBasemgr::FirebaseEvnet(const std::string& EventName) {
  EventAnalytics::LogEvent(EventName);
}

void FireBasemgr::FirebaseEvnet(const std::string& EventName, FireBaseEventType fireBaseEventType) {
  if (CheckEventType(EventName, fireBaseEventType)) EventAnalytics::LogEvent(EventName);
}

void FireBasemgr::FirebaseEvnet(const std::string& EventName, const std::string& CustomEvnetType,
                                std::int64_t Parameters, FireBaseEventType fireBaseEventType) {
  // The limit is kept under the parameter's name, not EventName, so different events that share a
  // CustomEvnetType draw on the same allowance.
  if (CheckEventType(CustomEvnetType, fireBaseEventType))
    EventAnalytics::LogEvent(EventName, CustomEvnetType, static_cast<double>(Parameters));
}

void FireBasemgr::FirebaseEvnet(const std::string& EventName, const std::string& CustomEvnetType,
                                const std::string& Parameters, FireBaseEventType fireBaseEventType) {
  if (CheckEventType(CustomEvnetType, fireBaseEventType))
    EventAnalytics::LogEvent(EventName, CustomEvnetType, Parameters);
}

void FireBasemgr::FirebaseEvnet(const std::string& EventName, const std::string& CustomEvnetType,
                                float Parameters, FireBaseEventType fireBaseEventType) {
  if (CheckEventType(CustomEvnetType, fireBaseEventType))
    EventAnalytics::LogEvent(EventName, CustomEvnetType, static_cast<double>(Parameters));
}

bool FireBasemgr::CheckEventType(const std::string& CustomEventType, FireBaseEventType fireBaseEventType) {
  if (fireBaseEventType == FireBaseEventType::More) return true;
  // For types other than More, the stored value moves from absent to "0" to "1": the first two
  // calls for a key return true, and later ones false.
  if (!Prefs::HasKey(CustomEventType)) {
    Prefs::SetString(CustomEventType, "0");
    return true;
  }
  if (Prefs::GetString(CustomEventType) == "0") {
    Prefs::SetString(CustomEventType, "1");
    return true;
  }
  return false;
}
