#include "services/SDKFaceBook.h"

#include "platform/device/analytics.h"

using namespace platform;

SDKFaceBook* SDKFaceBook::_instance = nullptr;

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

// The social service hears of the app's activation only: the events handed to it are dropped here, so
// nothing the player buys or does reaches it.
void SDKFaceBook::FaceBookEvent(const std::string& /*EventName*/) {}

void SDKFaceBook::FaceBookEvent(const std::string& /*EventName*/, FireBaseEventType /*fireBaseEventType*/,
                                double /*valToSum*/) {}

void SDKFaceBook::FaceBookEvent(const std::string& /*EventName*/, FireBaseEventType /*fireBaseEventType*/,
                                const std::string& /*parameter*/, double /*valToSum*/) {}
