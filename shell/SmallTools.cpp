/*
 * Times an absence from one focus change to the next and hands its length to a waiting one-shot
 * callback. Toasts and shares are passed on to the Android helper.
 */
#include "shell/SmallTools.h"

#include "platform/android.h"
#include "platform/routines.h"

using namespace platform;

SmallTools* SmallTools::_instance = nullptr;

SmallTools::~SmallTools() {
  if (_instance == this) _instance = nullptr;
}

void SmallTools::Awake() {
  _instance = this;
}

void SmallTools::OnApplicationFocus(bool hasFocus) {
  const float t = static_cast<float>(Time::realtimeSinceStartup());
  if (!hasFocus) {
    beforeTime = t;
    return;
  }
  exitTime = t - beforeTime;
  if (backDelegate) {
    // Emptied before the call, so a callback that registers another for the next return does not
    // have it wiped.
    auto call = std::move(backDelegate);
    backDelegate = nullptr;
    call(exitTime);
  }
}

void SmallTools::ShowToast(const std::string& msg, int time) {
  AndroidHelper::Call("showAndroidScreenToast", {msg, time});
}

void SmallTools::ShareSprite(const std::string& filePath, const std::string& title,
                             const std::string& shareURL) {
  AndroidHelper::Call("shareImage", {filePath, title, shareURL});
}
