#include "services/SDKFaceBook.h"

#include <map>
#include <sstream>

#include "platform/device/analytics.h"
#include "platform/io/prefs.h"

using namespace platform;

SDKFaceBook* SDKFaceBook::_instance = nullptr;

namespace {

std::string Number(double value) {
  std::ostringstream out;
  out.precision(15);
  out << value;
  return out.str();
}

void Send(const std::string& name, FireBaseEventType type, std::map<std::string, std::string> values) {
  const std::string marker = "facebook_" + name;
  if (type == FireBaseEventType::Once && Prefs::HasKey(marker)) return;
  if (SocialSdk::LogEvent(name, values) && type == FireBaseEventType::Once) Prefs::SetInt(marker, 1);
}

}  // namespace

SDKFaceBook::~SDKFaceBook() {
  if (_instance == this) _instance = nullptr;
}

void SDKFaceBook::Awake() {
  _instance = this;
  if (SocialSdk::IsInitialized())
    SocialSdk::ActivateApp();
  else
    SocialSdk::Init([] { SocialSdk::ActivateApp(); });
}

void SDKFaceBook::FaceBookEvent(const std::string& EventName) {
  SocialSdk::LogEvent(EventName);
}

void SDKFaceBook::FaceBookEvent(const std::string& EventName, FireBaseEventType fireBaseEventType,
                                double valToSum) {
  Send(EventName, fireBaseEventType, {{"valueToSum", Number(valToSum)}});
}

void SDKFaceBook::FaceBookEvent(const std::string& EventName, FireBaseEventType fireBaseEventType,
                                const std::string& parameter, double valToSum) {
  Send(EventName, fireBaseEventType, {{"parameter", parameter}, {"valueToSum", Number(valToSum)}});
}
