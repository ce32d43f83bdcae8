/*
 * Times the player's absences from the app and passes toasts and share requests to the Android
 * helper. Focus and pause events both end in Leave or Return. isAway lets only the first of a pair
 * through, so a focus loss followed by a pause is one absence, timed from the focus loss.
 */
#include "shell/screen/SmallTools.h"
#include "platform/io/i18n.h"

#include "platform/host/android.h"
#include "platform/core/routines.h"

using namespace platform;

SmallTools* SmallTools::_instance = nullptr;

SmallTools::~SmallTools() {
  if (_instance == this) _instance = nullptr;
}

void SmallTools::Awake() {
  _instance = this;
}

void SmallTools::OnApplicationFocus(bool hasFocus) {
  if (hasFocus)
    Return();
  else
    Leave();
}

void SmallTools::OnApplicationPause(bool paused) {
  if (paused)
    Leave();
  else
    Return();
}

void SmallTools::Leave() {
  if (isAway) return;
  isAway = true;
  beforeTime = Time::realtimeSinceStartup();
}

void SmallTools::Return() {
  if (!isAway) return;
  isAway = false;
  exitTime = static_cast<float>(Time::realtimeSinceStartup() - beforeTime);
  if (backDelegate) {
    // Moved out and cleared before the call, so a listener that sets a new backDelegate from
    // inside it keeps that one for the next return.
    auto call = std::move(backDelegate);
    backDelegate = nullptr;
    call(exitTime);
  }
}

void SmallTools::ShowToast(const std::string& msg, int time) {
  // A toast is said in the player's language; a text no catalogue holds passes through as it is.
  AndroidHelper::Call("showAndroidScreenToast", {i18n::Tr(msg), time});
}

void SmallTools::ShareSprite(const std::string& filePath, const std::string& title,
                             const std::string& shareURL) {
  AndroidHelper::Call("shareImage", {filePath, title, shareURL});
}
