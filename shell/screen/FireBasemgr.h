// Event analytics: plain named events, some of them only a limited number of times per installation.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "data/Enums.h"
#include "data/SingleTon.h"

class FireBasemgr : public SingleTon<FireBasemgr> {
 public:
  // Logs the event every time.
  void FirebaseEvnet(const std::string& EventName);
  // Logs the event when the once/more rule lets it through.
  void FirebaseEvnet(const std::string& EventName, FireBaseEventType fireBaseEventType);
  // Logs the event with one parameter; the once-marker is keyed by the parameter's name.
  void FirebaseEvnet(const std::string& EventName, const std::string& CustomEvnetType,
                     std::int64_t Parameters, FireBaseEventType fireBaseEventType);
  void FirebaseEvnet(const std::string& EventName, const std::string& CustomEvnetType,
                     const std::string& Parameters, FireBaseEventType fireBaseEventType);
  void FirebaseEvnet(const std::string& EventName, const std::string& CustomEvnetType, float Parameters,
                     FireBaseEventType fireBaseEventType);
  // A purchase: logged every time, and handed to the social SDK as well.
  void PurchaseEvent(const std::string& EventName);
  // More: always true. Once: true for the first two occurrences per installation (the marker in the
  // preferences store goes absent -> "0" -> "1"), false after. Only asks; MarkLogged moves the marker.
  bool CheckEventType(const std::string& CustomEventType, FireBaseEventType fireBaseEventType);
  void MarkLogged(const std::string& CustomEventType, FireBaseEventType fireBaseEventType);

};
