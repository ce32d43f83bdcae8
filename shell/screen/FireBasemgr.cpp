/*
 * Sends named events to the analytics sink and holds back those that have used up their allowance.
 * Every overload that takes an event type works in the same order: CheckEventType reads the marker
 * in the preferences, LogEvent sends, and MarkLogged moves the marker only after a successful
 * send. The overload with a name alone bypasses the marker, and purchases go through it.
 */
#include "shell/screen/FireBasemgr.h"

#include "platform/device/analytics.h"
#include "shell/Ports.h"
#include "platform/io/prefs.h"

using platform::EventAnalytics;
using platform::Prefs;

void FireBasemgr::FirebaseEvnet(const std::string& EventName) {
  EventAnalytics::LogEvent(EventName);
}

void FireBasemgr::FirebaseEvnet(const std::string& EventName, FireBaseEventType fireBaseEventType) {
  // The && stops at a refused check, so a spent event never reaches the sink.
  if (CheckEventType(EventName, fireBaseEventType) && EventAnalytics::LogEvent(EventName))
    MarkLogged(EventName, fireBaseEventType);
}

void FireBasemgr::PurchaseEvent(const std::string& EventName) {
  FirebaseEvnet(EventName);
  shell::ports.socialEvent(EventName);
}

void FireBasemgr::FirebaseEvnet(const std::string& EventName, const std::string& CustomEvnetType,
                                std::int64_t Parameters, FireBaseEventType fireBaseEventType) {
  // The marker hangs on the parameter's name, not the event's: two events that share a parameter
  // name share one allowance. The number travels as a double, exact up to 2^53.
  if (CheckEventType(CustomEvnetType, fireBaseEventType) &&
      EventAnalytics::LogEvent(EventName, CustomEvnetType, static_cast<double>(Parameters)))
    MarkLogged(CustomEvnetType, fireBaseEventType);
}

void FireBasemgr::FirebaseEvnet(const std::string& EventName, const std::string& CustomEvnetType,
                                const std::string& Parameters, FireBaseEventType fireBaseEventType) {
  if (CheckEventType(CustomEvnetType, fireBaseEventType) &&
      EventAnalytics::LogEvent(EventName, CustomEvnetType, Parameters))
    MarkLogged(CustomEvnetType, fireBaseEventType);
}

void FireBasemgr::FirebaseEvnet(const std::string& EventName, const std::string& CustomEvnetType,
                                float Parameters, FireBaseEventType fireBaseEventType) {
  if (CheckEventType(CustomEvnetType, fireBaseEventType) &&
      EventAnalytics::LogEvent(EventName, CustomEvnetType, static_cast<double>(Parameters)))
    MarkLogged(CustomEvnetType, fireBaseEventType);
}

bool FireBasemgr::CheckEventType(const std::string& CustomEventType, FireBaseEventType fireBaseEventType) {
  if (fireBaseEventType == FireBaseEventType::More) return true;
  // An absent key or "0" lets the event through; "1", or any other stored text, refuses it.
  return !Prefs::HasKey(CustomEventType) || Prefs::GetString(CustomEventType) == "0";
}

void FireBasemgr::MarkLogged(const std::string& CustomEventType, FireBaseEventType fireBaseEventType) {
  // Unlimited events leave no key in the preferences. For the others the first success finds no
  // key and writes "0", the second finds it and writes "1", after which the check refuses.
  if (fireBaseEventType == FireBaseEventType::More) return;
  // Moved on only once the event is in the sink: a lost write keeps its allowance.
  Prefs::SetString(CustomEventType, Prefs::HasKey(CustomEventType) ? "1" : "0");
}
